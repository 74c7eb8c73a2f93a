#include "lobby/BoxChatRoomscene.h"

#include "engine/ActionCompose.h"
#include "engine/ActionInterval.h"
#include "kit/WSupport.h"
#include "lobby/ChatColour.h"
#include "overlay/BoxHuInGame.h"

namespace {
constexpr const char* kBackground = "background_chat_roomscene.png";
constexpr const char* kHandle = "img_chatroom_fream1.png";
// The room keeps this many lines, the oldest going first; a history is read up to its 255th.
constexpr size_t kMaxLines = 100;
constexpr size_t kMaxHistoryLines = 255;
}  // namespace

BoxChatRoomscene* BoxChatRoomscene::create() {
    auto* box = engine::makeNode<BoxChatRoomscene>();
    box->initBox();
    return box;
}

bool BoxChatRoomscene::initBox() {
    if (!WButtonSprite::init(kBackground, kBackground))
        return false;
    const engine::Size size = getContentSize();
    m_handle = WButtonSprite::create(kHandle, "");
    m_handle->setAnchorPoint(engine::Vec2(0, 1));
    m_handle->setPosition(size.width - 10, size.height + 8);
    m_handle->setEffect(2, 1.0f);
    m_handle->setOnTouchFunc([this] {
        if (m_funcMoveCallBack)
            m_funcMoveCallBack();
    });
    if (engine::Animate* frames = WSupport::createAnimateFrom("img_chatroom_fream%d.png", 1, 10, 0.15f, true))
        m_handle->runAction(engine::RepeatForever::create(frames));
    addChild(m_handle);
    m_lastLine = engine::Label::createWithBMFont("font.fnt", "");
    m_lastLine->setAnchorPoint(engine::Vec2(0, 1));
    m_lastLine->setScale(0.35f);
    m_lastLine->setPosition(14, size.height - 10);
    addChild(m_lastLine);
    return true;
}

void BoxChatRoomscene::addMessage(int vip, const std::string& userName, const std::string& fullName,
                                  const std::string& text, const engine::Color3& colour) {
    if (m_lines.size() >= kMaxLines)
        m_lines.erase(m_lines.begin());
    m_lines.push_back(Line{vip, userName, fullName, text, colour});
    _show(m_lines.back());
}

void BoxChatRoomscene::ShowHistoryChat(const std::string& history) {
    const std::vector<std::string> lines = BoxHuInGame::split(history, '|');
    for (size_t i = 0; i < lines.size() && i < kMaxHistoryLines; ++i) {
        const std::vector<std::string> fields = BoxHuInGame::split(lines[i], ';');
        if (fields.size() < 2)
            continue;
        addMessage(0, "", fields[0], fields[1], readChatColour(fields.size() > 2 ? fields[2] : ""));
    }
}

// The server's texts are shown as they are: never as a format.
void BoxChatRoomscene::_show(const Line& line) {
    m_lastLine->setString(line.fullName + ": " + line.text);
    m_lastLine->setColor(line.colour);
}
