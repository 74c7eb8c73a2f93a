// Physics bodies read from a rigid-body description in JSON ("rigidBodies": bodies with a
// "name", an "origin" and "polygons" of points in units of the picture's width), fitted to a
// node. The engine has no physics: a body is a record of its polygons for whoever simulates it.
#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {
class Node;
}

// A physics body made of polygon shapes, each with the default material and no offset.
struct WPolygonBody {
    std::vector<std::vector<engine::Vec2>> polygons;
};

class WJsonBody {
public:
    // Made on first use, kept to the end of the process (the test rig resets it).
    static WJsonBody* getInstance();

    // Parse a document from a file (looked up like any resource), a text or a byte buffer,
    // replacing the one held; each answers whether it parsed, and remembers it.
    bool parseJsonFile(const std::string& path);
    bool parseJsonString(const std::string& text);
    bool parseJsonBytes(const char* bytes, size_t length);
    bool isParsed() const { return m_parsed; }
    rapidjson::ParseErrorCode getParseError() const { return m_parseError; }

    // The named body fitted to the node's content size and anchor point: an empty body without
    // a parsed document; none when no body bears the name (the search ends at a body that is not
    // an object). Points that are not numbers are
    // skipped with their polygon (and a log line).
    std::unique_ptr<WPolygonBody> getPhysicsBody(const engine::Node* node, const std::string& name) const;
    // Forgets the document.
    void clear();

private:
    WJsonBody() = default;
    bool remember();

    rapidjson::Document m_document;
    rapidjson::ParseErrorCode m_parseError = rapidjson::kParseErrorNone;
    bool m_parsed = false;
};
