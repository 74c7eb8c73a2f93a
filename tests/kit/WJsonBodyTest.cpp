// Physics bodies from a rigid-body description: fitted to the node's size and anchor, points in
// reverse order, and the answers for no document, an unknown name and damaged descriptions.
#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/TestRig.h"
#include "kit/WFile.h"
#include "kit/WJsonBody.h"

using engine::Vec2;

namespace {
const char kDescription[] = R"({"rigidBodies": [
  {"name": "cup", "origin": {"x": 0.5, "y": 0},
   "polygons": [[{"x": 0, "y": 0}, {"x": 1, "y": 0}, {"x": 0.5, "y": 0.25}],
                [{"x": 0.25, "y": 0.5}, {"x": 0.75, "y": 0.5}]]},
  {"name": "broken", "polygons": [[{"x": "0", "y": 0}], [{"x": 1, "y": 1}], 7]},
  "not a body",
  {"name": "late"}
]})";

struct JsonBodyTest : ::testing::Test {
    engine::TestRig rig;
    WJsonBody* bodies = WJsonBody::getInstance();
    engine::Node* node = engine::Node::create();
    JsonBodyTest() {
        node->setContentSize(engine::Size(200, 100));
        node->setAnchorPoint(Vec2(0.5f, 0.5f));
    }
};
}  // namespace

TEST_F(JsonBodyTest, BodyIsFittedToTheNodeWithPointsReversed) {
    ASSERT_TRUE(bodies->parseJsonString(kDescription));
    auto body = bodies->getPhysicsBody(node, "cup");
    ASSERT_TRUE(body);
    // Offset (-100, -50); both coordinates scale by the width, 200.
    using Polygon = std::vector<Vec2>;
    ASSERT_EQ(body->polygons.size(), 2u);
    EXPECT_EQ(body->polygons[0], (Polygon{Vec2(0, 0), Vec2(100, -50), Vec2(-100, -50)}));
    EXPECT_EQ(body->polygons[1], (Polygon{Vec2(50, 50), Vec2(-50, 50)}));
}

TEST_F(JsonBodyTest, AnswersWithoutDocumentForUnknownNamesAndDamagedEntries) {
    auto before = bodies->getPhysicsBody(node, "cup");
    ASSERT_TRUE(before);  // no document yet: an empty body, not none
    EXPECT_TRUE(before->polygons.empty());

    ASSERT_TRUE(bodies->parseJsonString(kDescription));
    EXPECT_EQ(bodies->getPhysicsBody(node, "plate"), nullptr);
    // The search ends at the entry that is no object, before "late".
    EXPECT_EQ(bodies->getPhysicsBody(node, "late"), nullptr);
    // Polygons with a point that is not two numbers, and entries that are no polygon, are skipped.
    auto broken = bodies->getPhysicsBody(node, "broken");
    ASSERT_TRUE(broken);
    ASSERT_EQ(broken->polygons.size(), 1u);
    EXPECT_EQ(broken->polygons[0], (std::vector<Vec2>{Vec2(100, 150)}));
    EXPECT_NE(rig.logText().find("a polygon of broken is not a list of points"), std::string::npos);

    bodies->clear();
    EXPECT_FALSE(bodies->isParsed());
    EXPECT_TRUE(bodies->getPhysicsBody(node, "cup")->polygons.empty());
}

TEST_F(JsonBodyTest, DocumentsThatDoNotParseOrHoldNoBodies) {
    const struct {
        const char* name;
        std::string text;
        bool parses;
    } cases[] = {
        {"cut short", R"({"rigidBodies": [)", false},         {"empty", "", false},
        {"deeply nested", std::string(100000, '['), false},   {"not an object", "[1, 2]", true},
        {"bodies not a list", R"({"rigidBodies": 3})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bodies->parseJsonString(c.text), c.parses);
        EXPECT_EQ(bodies->isParsed(), c.parses);
        auto body = bodies->getPhysicsBody(node, "cup");
        if (c.parses) {
            EXPECT_EQ(body, nullptr);
        } else {
            ASSERT_TRUE(body);
            EXPECT_NE(bodies->getParseError(), rapidjson::kParseErrorNone);
        }
    }
}

TEST_F(JsonBodyTest, FilesAndByteBuffersParseLikeTexts) {
    const std::string path = rig.writableFolder() + "bodies.json";
    ASSERT_TRUE(WFile::setContentFile(path, kDescription));
    EXPECT_TRUE(bodies->parseJsonFile(path));
    EXPECT_TRUE(bodies->getPhysicsBody(node, "cup"));
    EXPECT_FALSE(bodies->parseJsonFile(rig.writableFolder() + "missing.json"));
    const std::string text = kDescription;
    EXPECT_TRUE(bodies->parseJsonBytes(text.data(), text.size()));
    EXPECT_FALSE(bodies->parseJsonBytes(text.data(), text.size() / 2));
}
