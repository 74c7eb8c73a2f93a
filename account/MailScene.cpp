// The mail screen.
#include "account/MailScene.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "engine/EditBox.h"
#include "kit/WXmlReader.h"
#include "lobby/BalancePanels.h"
#include "overlay/BoxParts.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

namespace {
const engine::Vec2 kCentre(0.5f, 0.5f);
const engine::Color3 kYellow(255, 255, 0);
// Grey, and light enough to read on the row.
const engine::Color3 kGrey(190, 190, 190);
constexpr float kCaptionScale = 0.4f;
// The top bar's picture reaches down to here: the list ends below it, so that no row lies under
// the bar.
constexpr float kBarFoot = 365;
// Indexed first by tab number, then by state: 0 is the plain picture and 1 the chosen one. The
// order has to follow kInboxTab, kSentTab and kComposeTab, since init and chooseTab index it with
// those numbers.
const char* const kTabPictures[3][2] = {{"btn_load_inbox1.png", "btn_load_inbox2.png"},
                                        {"btn_load_sent1.png", "btn_load_sent2.png"},
                                        {"btn_send_mail1.png", "btn_send_mail2.png"}};

void click() {
    box_parts::clickSound();
}

WSprite* centred(const std::string& picture) {
    return box_parts::centred(WSprite::create(picture));
}

WButtonSprite* button(const std::string& picture, const engine::Vec2& at) {
    WButtonSprite* made = box_parts::centred(WButtonSprite::create(picture, ""));
    made->setPosition(at);
    return made;
}

engine::Label* caption(engine::Node* parent, const char* key, const engine::Vec2& at) {
    engine::Label* label = box_parts::fontLabel("", kCaptionScale, kCentre);
    WXmlReader::getInstance()->setTextOf(label, key);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

// The list: a notch of the wheel moves it by a row, not by its one tall cell.
class MailList : public engine::TableView {
public:
    static constexpr float kNotch = 65;

protected:
    float wheelStep() const override { return kNotch; }
};
}  // namespace

MailScene* MailScene::scene() {
    return engine::makeNode<MailScene>();
}

MailScene::~MailScene() {
    // The list is a child and can outlive this part of the object while the base classes tear
    // down, so it must not keep a data source whose methods are already gone. The pointer is null
    // when init stopped early.
    if (m_list)
        m_list->setDataSource(nullptr);
}

bool MailScene::init() {
    if (!WScene::init())
        return false;
    const engine::Size& size = getVisibleSize();
    const float w = size.width;
    const float h = size.height;
    // The back key reaches the screen through the hub (onKeyBack), which the overlay may take first.

    WSprite* background = centred("background_shopscene.png");
    background->setPosition(w / 2, h / 2);
    addChild(background);
    buildTopBar();

    WSprite* frame = centred("box_btn_mail.png");
    frame->setPosition(w / 2, frame->getContentSize().height / 2);
    addChild(frame, 2);
    const float frameWidth = frame->getContentSize().width;
    // The sent tab is placed first, in the middle of the frame, because the other two are placed
    // from its left and right edges. With the inbox first, m_tabButtons[kSentTab] would still be
    // null.
    const int order[3] = {kSentTab, kInboxTab, kComposeTab};
    for (int tab : order) {
        WButtonSprite* made = button(kTabPictures[tab][0], engine::Vec2());
        const engine::Size own = made->getContentSize();
        float x = frameWidth / 2;
        if (tab == kInboxTab)
            x = m_tabButtons[kSentTab]->getPositionX1() - 2 - own.width / 2;
        else if (tab == kComposeTab)
            x = m_tabButtons[kSentTab]->getPositionX2() + 2 + own.width / 2;
        made->setPosition(x, own.height / 2);
        made->setOnTouchFunc([this, tab] { chooseTab(tab, 0); });
        frame->addChild(made, 2);
        m_tabButtons[tab] = made;
    }

    const float listY = m_tabButtons[kComposeTab]->getContentSize().height + 5;
    // The height is the smaller of the full list and what is left below the top bar. Tab buttons
    // 60 tall give a listY of 65, so 365 - 65 = 300 is taken instead of 340.
    m_listSize = engine::Size(w - 20, std::min(kListHeight, kBarFoot - listY));
    m_cell = engine::TableViewCell::create();
    const float rowWidth = engine::Sprite::create(MailView::kPicture)->getContentSize().width;
    for (engine::Node*& container : m_containers) {
        container = engine::Node::create();
        // The rows stand in the middle of the list.
        container->setPosition((m_listSize.width - rowWidth) / 2, 0);
        m_cell->addChild(container, 1);
    }
    m_list = engine::makeNode<MailList>();
    m_list->setDataSource(this);
    m_list->initWithViewSize(m_listSize);
    m_list->setDelegate(this);
    m_list->setPosition(10, listY);
    addChild(m_list, 3);

    // One end row serves both lists. It has no parent yet: the RefPtr keeps it alive until
    // addStatusCount hangs it in a container, and again after clearData has taken it out.
    m_endRow = button(MailView::kPicture, engine::Vec2());
    const engine::Size row = m_endRow->getContentSize();
    m_endLabel = box_parts::fontLabel("", kCaptionScale, kCentre);
    m_endLabel->setPosition(row.width / 2, row.height / 2);
    m_endRow->addChild(m_endLabel);
    m_endRow->setOnTouchFunc([this] { loadMore(); });
    return true;
}

void MailScene::buildTopBar() {
    const engine::Size& size = getVisibleSize();
    WSprite* bar = centred("img_underlinebg_top.png");
    bar->setPosition(size.width / 2, size.height - 70);
    bar->registerTouch();
    addChild(bar, 20);
    const engine::Size barSize = bar->getContentSize();

    m_settingsButton = button("btn_main_setting.png", engine::Vec2(776, 46));
    m_settingsButton->setEffect(2, 1.0f);
    caption(m_settingsButton, "txt_main_btn_setting",
            engine::Vec2(m_settingsButton->getContentSize().width / 2, -10))
        ->shrinkToFit(kSettingsCaptionWidth);
    m_settingsButton->setOnTouchFunc([] {
        click();
        TopLayer::getInstance()->showBoxSetting();
    });
    bar->addChild(m_settingsButton, 2);

    WSprite* plate = centred("img_room_top_center.png");
    plate->setPosition(barSize.width / 2, 43);
    bar->addChild(plate);
    WSprite* title = centred("img_txt_5.png");
    title->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
    plate->addChild(title);

    m_backButton = button("btn_main_exit.png", engine::Vec2(60, 45));
    m_backButton->setEffect(2, 1.0f);
    caption(m_backButton, "txt_btn_back", engine::Vec2(m_backButton->getContentSize().width / 2, -10));
    m_backButton->setOnTouchFunc([this] {
        click();
        if (m_FuncBack)
            m_FuncBack();
    });
    bar->addChild(m_backButton);
}

void MailScene::onKeyBack() {
    // An open box closes by its own close button's road; otherwise the screen goes back.
    if (m_box && m_box->isVisible()) {
        click();
        // From the compose tab the screen goes to the inbox, as that tab has no list to fall back
        // on; -1 leaves a list tab as it is, without loading it again.
        hideDialog(m_box, m_tab == kComposeTab ? kInboxTab : -1);
        return;
    }
    click();
    if (m_FuncBack)
        m_FuncBack();
}

engine::Node* MailScene::currentContainer() const {
    // Null on the compose tab, which has no list. Callers then leave out their work on rows, so a
    // page that arrives after a switch to compose is dropped.
    return m_tab == kInboxTab || m_tab == kSentTab ? m_containers[m_tab] : nullptr;
}

void MailScene::chooseTab(int tab, int page) {
    note("chooseTab(" + std::to_string(tab) + "," + std::to_string(page) + ")");
    click();
    // Runs before m_tab changes, because it empties the container of the tab being left. m_tab in
    // turn is set before showBoxMail, which picks its form by it.
    clearData();
    m_tab = tab;
    m_page = page;
    if (tab > kSentTab) {
        StructMail fresh;
        fresh.originFlag = 1;
        showBoxMail(fresh);
    } else if (m_FuncLoadMail) {
        // m_page counts from 0 and the request from 1: chooseTab(kInboxTab, 0) asks for page 1.
        // Tab and page are stored before the call, so they are right even if the answer comes
        // during it.
        m_FuncLoadMail(tab, page + 1);
    }
    for (engine::Node* container : m_containers)
        container->setVisible(false);
    if (engine::Node* container = currentContainer())
        container->setVisible(true);
    for (int i = 0; i < 3; ++i)
        m_tabButtons[i]->setFrame(kTabPictures[i][i == tab ? 1 : 0], "", true);
}

void MailScene::enableCreateMail(bool enabled) {
    note(std::string("enableCreateMail(") + (enabled ? "true" : "false") + ")");
    m_createMail = enabled;
    m_tabButtons[kComposeTab]->enableTouch(enabled);
}

void MailScene::clearData() {
    // m_rows holds plain pointers, so it is emptied before the container lets its rows go, and
    // m_rowHeights goes with it to keep the two in step. onReload then shrinks the list to
    // nothing.
    m_rows.clear();
    m_rowHeights.clear();
    if (engine::Node* container = currentContainer())
        container->removeAllChildren();
    onReload();
}

void MailScene::showBoxMail(StructMail mail) {
    note("showBoxMail(" + mail.receiverName + "," + mail.partnerName + "," + std::to_string(mail.originFlag) +
         ")");
    if (m_box) {
        // Held before removeFromParent, which may drop the last other reference. A reply replaces
        // the box twice in one go, through chooseTab and then directly, and both old boxes wait
        // here.
        m_retired.emplace_back(m_box);
        m_box->removeFromParent();
        m_box = nullptr;
        scheduleOnce(
            "mail-retire-boxes", [this](float) { m_retired.clear(); }, 0);
    }
    m_box = m_tab > kSentTab ? BoxMail::createBoxMailInput() : BoxMail::createBoxMailOutPut();
    addChild(m_box, kBoxOrder);
    m_box->setButtonOne("", nullptr);
    m_box->setButtonTwo("", nullptr);
    m_box->setButtonThree("", nullptr);
    WXmlReader* texts = WXmlReader::getInstance();
    // The close buttons capture this box rather than read m_box later, so each hides the box it
    // belongs to.
    BoxMail* box = m_box;
    if (m_tab <= kSentTab) {
        if (m_FuncReadMal && mail.readFlag == 0) {
            m_FuncReadMal(static_cast<int>(mail.mailId));
            // The counter counts the unread mails the last push told of: one it did not count
            // takes it no lower than none.
            UserInfo* user = UserInfo::getInstance();
            if (m_tab == kInboxTab && user->getUnreadMessCounter() > 0)
                user->setUnreadMessCounter(user->getUnreadMessCounter() - 1);
        }
        // The buttons act after this method is over, so the reply keeps its own copy of the mail
        // and the delete keeps the id.
        box->setButtonOne(texts->getNodeTextByTagName("txt_setting_reply"),
                          [this, mail] { replyMess(mail); });
        const int id = static_cast<int>(mail.mailId);
        box->setButtonTwo(texts->getNodeTextByTagName("txt_setting_delete"), [this, id] { deleteMail(id); });
        box->setButtonThree(texts->getNodeTextByTagName("txt_setting_close"),
                            [this, box] { hideDialog(box, -1); });
    } else {
        box->setButtonOne(texts->getNodeTextByTagName("txt_setting_send"), [this] { sendMail(); });
        box->setButtonThree(texts->getNodeTextByTagName("txt_setting_close"),
                            [this, box] { hideDialog(box, kInboxTab); });
    }
    box->setInfo(mail);
    box->setVisible(true);
    const engine::Size& size = getVisibleSize();
    box->setPosition(size.width / 2, size.height / 2);
    box->setBoxType(m_tab);
    m_boxMail = std::move(mail);
}

void MailScene::addNewMail(StructMail mail) {
    note("addNewMail(" + std::to_string(mail.mailId) + ")");
    engine::Node* container = currentContainer();
    if (!container)
        return;
    MailView* row = MailView::createMailView(m_tab);
    container->addChild(row);
    m_rows.push_back(row);
    m_rowHeights.push_back(row->getContentSize().height);
    row->setInfoMaill(mail);
    row->enableOpacity(true);
    row->registerTouch();
    // The row lets its touches through, so a drag that begins on it can still move the list.
    row->enableSwallow(false);
    row->setOnTouchFunc([this, row] { mailView(row); });
    onReload();
}

void MailScene::addStatusCount(int flag) {
    note("addStatusCount(" + std::to_string(flag) + ")");
    engine::Node* container = currentContainer();
    if (!container)
        return;
    WButtonSprite* row = m_endRow.get();
    // After loadMore the row is out of m_rows but still a child of the container, so it is hung in
    // only when it has no parent. onReload gives it its final place either way.
    if (!row->getParent()) {
        row->setPosition(container->getContentSize().width / 2, container->getContentSize().height / 2);
        container->addChild(row);
    }
    m_rows.push_back(row);
    m_rowHeights.push_back(row->getContentSize().height);
    char key[40];
    std::snprintf(key, sizeof key, "txt_status_count_mail%d", flag == kFullPage ? 1 : 0);
    WXmlReader::getInstance()->setTextOf(m_endLabel, key);
    if (flag == kFullPage) {
        row->registerTouch();
        m_endLabel->setColor(kYellow);
    } else {
        row->unregisterTouch();
        m_endLabel->setColor(kGrey);
    }
    onReload();
}

void MailScene::loadMore() {
    click();
    // The end row leaves m_rows before the request, so the next mails are appended where it stood.
    // A second tap while the page is on its way finds another row last and does nothing. From page
    // 0, m_page becomes 1 and the hub is asked for page 2.
    if (!m_FuncLoadMail || m_rows.empty() || m_rows.back() != m_endRow.get())
        return;
    m_rows.pop_back();
    m_rowHeights.pop_back();
    ++m_page;
    m_FuncLoadMail(m_tab, m_page + 1);
}

void MailScene::mailView(MailView* row) {
    click();
    StructMail mail = row->getInfo();
    // The box gets the record with its old readFlag, which lets showBoxMail report the first
    // opening. The row's copy is marked read after that, so a second opening is not reported.
    showBoxMail(mail);
    mail.readFlag = 1;
    row->setInfoMaill(mail);
}

void MailScene::replyMess(StructMail mail) {
    // chooseTab opens an empty input box and has to come first, since showBoxMail picks the form
    // by m_tab. The second box then replaces it, filled with this mail but without its old
    // content.
    chooseTab(kComposeTab, 0);
    mail.readFlag = 1;
    mail.content.clear();
    showBoxMail(std::move(mail));
}

void MailScene::deleteMail(int id) {
    if (m_FuncDeleteMal)
        m_FuncDeleteMal(id);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        // The end row is no MailView, so the cast skips it. The id went through int: 4294967295
        // became -1 and turns back into 4294967295 here, so large ids still match.
        auto* row = dynamic_cast<MailView*>(m_rows[i]);
        if (!row || row->getInfo().mailId != static_cast<uint32_t>(id))
            continue;
        // Both entries go before the row leaves its parent, which may destroy it. The loop stops
        // after this, as the indexes behind it have moved.
        m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(i));
        m_rowHeights.erase(m_rowHeights.begin() + static_cast<std::ptrdiff_t>(i));
        row->removeFromParent();
        break;
    }
    onReload();
    hideDialog(m_box, -1);
}

void MailScene::sendMail() {
    if (!m_FuncSendMal || !m_box)
        return;
    StructMail mail;
    mail.receiverName = m_box->getUserName();
    mail.title = m_box->getTitle();
    mail.content = m_box->getContent();
    // Checked in the order receiver, title, content, and just the first gap is told. This method
    // leaves the box open, so a refused mail can be completed.
    if (mail.receiverName.empty())
        TopLayer::getInstance()->notificationInClient(kNoReceiver, nullptr, nullptr);
    else if (mail.title.empty())
        TopLayer::getInstance()->notificationInClient(kNoTitle, nullptr, nullptr);
    else if (mail.content.empty())
        ToastLayer::getInstance()->push_back(
            WXmlReader::getInstance()->getNodeTextByTagName("txt_content_invalid"));
    else
        m_FuncSendMal(mail);
}

void MailScene::hideDialog(engine::Node* node, int tab) {
    note("hideDialog(" + std::to_string(tab) + ")");
    if (node) {
        const engine::Size& size = getVisibleSize();
        // Parked off the screen as well as hidden. m_box is not cleared here, and the mail box
        // stays a child until showBoxMail replaces it.
        node->setPosition(-size.width / 2, -size.height / 2);
        node->setVisible(false);
        // What is typed next must not go on into a box that no longer shows.
        engine::EditBox::closeAllKeyboards();
    }
    if (tab >= 0 && tab != m_tab)
        chooseTab(tab, 0);
}

void MailScene::onReload() {
    float y = 0;
    // Laid out from the last row up, as y grows upwards from the container's foot. Two rows of 60
    // get their centres at 30 and 95, with a gap of 5, and y ends at 130. Counting i down inside
    // the test also copes with an empty list.
    for (size_t i = m_rows.size(); i-- > 0;) {
        engine::Node* row = m_rows[i];
        row->setPosition(row->getContentSize().width / 2, y + m_rowHeights[i] / 2);
        y += m_rowHeights[i] + kRowGap;
    }
    if (!m_list)
        return;
    m_list->reloadData();
    const float rowsHeight = std::accumulate(m_rowHeights.begin(), m_rowHeights.end(), 0.0f);
    // From the second page on, rows that overflow the view put the offset at 0, the foot of the
    // cell, so the newly added rows are in sight.
    if (m_page >= 1 && rowsHeight > m_listSize.height)
        m_list->setContentOffset(engine::Vec2(m_list->getContentOffset().x, 0), false);
}

engine::Size MailScene::tableCellSizeForIndex(engine::TableView*, ssize_t) {
    float height = 0;
    // Has to match the sum of y in onReload, or rows would stand outside the cell: three rows of
    // 60 make 3 * 65 = 195, no rows make 0.
    for (float rowHeight : m_rowHeights)
        height += rowHeight + kRowGap;
    return engine::Size(m_listSize.width, height);
}

engine::TableViewCell* MailScene::tableCellAtIndex(engine::TableView* table, ssize_t) {
    // The one cell is the screen's own: the table hands it back on every reload.
    if (engine::TableViewCell* free = table->dequeueCell())
        return free;
    return m_cell.get();
}

ssize_t MailScene::numberOfCellsInTableView(engine::TableView*) {
    return 1;
}

std::vector<StructMail> MailScene::getMails() const {
    std::vector<StructMail> mails;
    for (const MailView* row : getMailRows())
        mails.push_back(row->getInfo());
    return mails;
}

std::vector<MailView*> MailScene::getMailRows() const {
    std::vector<MailView*> rows;
    for (engine::Node* node : m_rows) {
        if (auto* row = dynamic_cast<MailView*>(node))
            rows.push_back(row);
    }
    return rows;
}
