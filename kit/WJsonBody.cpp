// The rigid-body reader over a RapidJSON document. The description is read defensively: every
// member is checked for its type before it is used, so a damaged file cannot trip the library's
// own checks, and the parse is iterative, so deep nesting cannot exhaust the stack.
#include "kit/WJsonBody.h"

#include <optional>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ResetRegistry.h"

namespace {
WJsonBody* g_instance = nullptr;
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag;

using Value = rapidjson::Value;

// The polygon's points in reverse order, scaled by the width and moved by the offset; nothing
// when a point is not an object of two numbers.
std::optional<std::vector<engine::Vec2>> fittedPolygon(const Value& polygon, float width,
                                                       const engine::Vec2& offset) {
    if (!polygon.IsArray())
        return std::nullopt;
    std::vector<engine::Vec2> points;
    for (rapidjson::SizeType i = polygon.Size(); i-- > 0;) {
        const Value& point = polygon[i];
        if (!point.IsObject() || !point.HasMember("x") || !point.HasMember("y") || !point["x"].IsNumber() ||
            !point["y"].IsNumber())
            return std::nullopt;
        points.emplace_back(offset.x + width * point["x"].GetFloat(),
                            offset.y + width * point["y"].GetFloat());
    }
    return points;
}
}  // namespace

WJsonBody* WJsonBody::getInstance() {
    return engine::makeOnce(g_instance, "WJsonBody", [] { return new WJsonBody(); });
}

bool WJsonBody::parseJsonFile(const std::string& path) {
    std::optional<std::string> text = engine::Files::instance().readAll(path);
    if (!text) {
        engine::Log::print("WJsonBody: cannot read %s\n", path.c_str());
        clear();
        return false;
    }
    return parseJsonString(*text);
}

bool WJsonBody::parseJsonString(const std::string& text) {
    return parseJsonBytes(text.data(), text.size());
}

bool WJsonBody::parseJsonBytes(const char* bytes, size_t length) {
    if (!bytes) {
        clear();
        return false;
    }
    m_document.Parse<kParseFlags>(bytes, length);
    return remember();
}

bool WJsonBody::remember() {
    m_parseError = m_document.GetParseError();
    m_parsed = !m_document.HasParseError();
    return m_parsed;
}

void WJsonBody::clear() {
    m_document.SetNull();
    m_document.GetAllocator().Clear();
    m_parseError = rapidjson::kParseErrorNone;
    m_parsed = false;
}

std::unique_ptr<WPolygonBody> WJsonBody::getPhysicsBody(const engine::Node* node,
                                                        const std::string& name) const {
    if (!m_parsed || !node)
        return std::make_unique<WPolygonBody>();
    if (!m_document.IsObject() || !m_document.HasMember("rigidBodies") ||
        !m_document["rigidBodies"].IsArray())
        return nullptr;
    const Value* found = nullptr;
    for (const Value& body : m_document["rigidBodies"].GetArray()) {
        // The search ends at a body that is not an object, as it does at the end of the list.
        if (!body.IsObject())
            return nullptr;
        if (body.HasMember("name") && body["name"].IsString() && name == body["name"].GetString()) {
            found = &body;
            break;
        }
    }
    if (!found)
        return nullptr;
    const engine::Size& size = node->getContentSize();
    const engine::Vec2& anchor = node->getAnchorPoint();
    const engine::Vec2 offset(-anchor.x * size.width, -anchor.y * size.height);
    auto result = std::make_unique<WPolygonBody>();
    if (!found->HasMember("polygons") || !(*found)["polygons"].IsArray())
        return result;
    for (const Value& polygon : (*found)["polygons"].GetArray()) {
        if (auto points = fittedPolygon(polygon, size.width, offset)) {
            result->polygons.push_back(std::move(*points));
        } else {
            engine::Log::print("WJsonBody: a polygon of %s is not a list of points; skipped\n", name.c_str());
        }
    }
    return result;
}
