// Rich text layout.
#include "engine/RichText.h"

#include <algorithm>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Utf8.h"

namespace engine {

// Turns a list of elements into rows of child nodes. The elements only describe content, and
// changing the list leaves the rows alone until formatText is called: it discards the old rows,
// makes or fetches a node for each element that shows something, and fills the last row through
// addNode and addText. Both share m_rowWidth, the width used so far in that row, to decide when to
// wrap. Positions come last, in placeRows, because a row's height is known only when all its nodes
// are in.
RichElementText::RichElementText(int tag, const Color3& color, uint8_t opacity, const std::string& text,
                                 const std::string& fontName, float fontSize)
    : RichElement(Type::Text, tag, color, opacity),
      m_text(text),
      m_fontName(fontName),
      m_fontSize(fontSize) {}

RichElementText* RichElementText::create(int tag, const Color3& color, uint8_t opacity,
                                         const std::string& text, const std::string& fontName,
                                         float fontSize) {
    return makeAction<RichElementText>(tag, color, opacity, text, fontName, fontSize);
}

RichElementImage::RichElementImage(int tag, const Color3& color, uint8_t opacity, const std::string& picture)
    : RichElement(Type::Image, tag, color, opacity), m_picture(picture) {}

RichElementImage* RichElementImage::create(int tag, const Color3& color, uint8_t opacity,
                                           const std::string& picture) {
    return makeAction<RichElementImage>(tag, color, opacity, picture);
}

RichElementCustomNode::RichElementCustomNode(int tag, const Color3& color, uint8_t opacity, Node* node)
    : RichElement(Type::Custom, tag, color, opacity), m_node(node) {}

RichElementCustomNode* RichElementCustomNode::create(int tag, const Color3& color, uint8_t opacity,
                                                     Node* node) {
    return makeAction<RichElementCustomNode>(tag, color, opacity, node);
}

RichElementNewLine* RichElementNewLine::create(int tag, const Color3& color, uint8_t opacity) {
    return makeAction<RichElementNewLine>(tag, color, opacity);
}

RichText* RichText::create() {
    return makeNode<RichText>();
}

void RichText::pushBackElement(RichElement* element) {
    m_elements.emplace_back(element);
}

void RichText::insertElement(RichElement* element, size_t index) {
    // An index past the end appends, so no index is refused.
    index = std::min(index, m_elements.size());
    m_elements.insert(m_elements.begin() + long(index), RefPtr<RichElement>(element));
}

void RichText::removeElement(size_t index) {
    // Unlike insertElement, an index out of range is ignored here.
    if (index < m_elements.size())
        m_elements.erase(m_elements.begin() + long(index));
}

void RichText::removeElement(RichElement* element) {
    // Drops every entry that points to this element; if there is none, the list stays as it is.
    m_elements.erase(std::remove(m_elements.begin(), m_elements.end(), element), m_elements.end());
}

void RichText::setAdaptsToContent(bool adapts) {
    // Only the flag changes; the next formatText applies it.
    m_adapts = adapts;
}

// --- Layout ---

void RichText::formatText() {
    // m_elementRenders holds bare pointers, so the nodes leave the tree first and the rows are
    // cleared right after. A custom node is also held by its element and can be added again below.
    for (auto& row : m_elementRenders) {
        for (Node* node : row)
            removeChild(node, Cleanup::No);
    }
    m_elementRenders.clear();
    // There must be a row before any element is laid out, since addNode writes to the last one.
    // Without elements the layout is therefore one empty row.
    newRow();
    // A wrap of 0 means no limit, both here and in addNode and addText.
    float wrap = m_adapts ? 0 : getContentSize().width;
    for (const auto& element : m_elements) {
        switch (element->getType()) {
            case RichElement::Type::Text:
                addText(static_cast<const RichElementText&>(*element), wrap);
                break;
            case RichElement::Type::Image: {
                auto& image = static_cast<const RichElementImage&>(*element);
                Sprite* sprite = Sprite::create(image.getPicture());
                sprite->setColor(image.getColor());
                sprite->setOpacity(image.getOpacity());
                addNode(sprite, wrap);
                break;
            }
            case RichElement::Type::Custom: {
                Node* node = static_cast<const RichElementCustomNode&>(*element).getNode();
                // The node may still hang under another parent and has to leave it before it
                // becomes a child here. The element's reference keeps it alive in between.
                if (node->getParent())
                    node->removeFromParent(Cleanup::No);
                addNode(node, wrap);
                break;
            }
            case RichElement::Type::NewLine:
                newRow();
                break;
        }
    }
    placeRows();
}

void RichText::newRow() {
    m_elementRenders.emplace_back();
    m_rowWidth = 0;
}

void RichText::addNode(Node* node, float wrap) {
    float width = node->getContentSize().width * node->getScaleX();
    // Wraps only when something already stands in the row, so a node wider than the limit gets a
    // row to itself instead of wrapping for ever. With a wrap of 100 and 70 used, a node of 40
    // makes 110 and starts a new row.
    if (wrap > 0 && m_rowWidth > 0 && m_rowWidth + width > wrap)
        newRow();
    // placeRows gives each node the position of its lower left corner, so the anchor has to be
    // zero.
    node->setAnchorPoint(Vec2());
    addChild(node);
    m_elementRenders.back().push_back(node);
    m_rowWidth += width;
}

void RichText::addText(const RichElementText& element, float wrap) {
    auto make = [&](const std::string& text) {
        Label* label = Label::create(text, element.getFontName(), element.getFontSize());
        label->setColor(element.getColor());
        label->setOpacity(element.getOpacity());
        return label;
    };
    // Cut as whole characters, not bytes, so that a multi-byte UTF-8 character is never split.
    std::vector<char32_t> rest = utf8::decode(element.getText());
    while (!rest.empty()) {
        Label* label = make(utf8::encode(rest));
        float room = wrap - m_rowWidth;
        if (wrap <= 0 || label->getContentSize().width <= room) {
            // Already measured against the room, so addNode gets 0 and does not wrap it again.
            addNode(label, 0);
            return;
        }
        // The longest start that fits the room, cut after a space where there is one.
        size_t fit = 0;
        // One past the last space that fits, or 0 when there was none. With room for 50 and
        // characters 10 wide, "abc defgh" gives fit 5 and afterSpace 4: "abc " stays and "defgh"
        // goes on to the next row.
        size_t afterSpace = 0;
        float width = 0;
        for (; fit < rest.size(); ++fit) {
            float advance = label->advanceOf(rest[fit]);
            if (width + advance > room)
                break;
            width += advance;
            if (rest[fit] == U' ')
                afterSpace = fit + 1;
        }
        // Without a space in the part that fits, the word itself is cut where the room ends.
        size_t cut = afterSpace > 0 ? afterSpace : fit;
        if (cut == 0) {
            if (m_rowWidth > 0) {
                // Nothing fits beside what is already in the row, so the same text is tried again
                // with a whole row of room. As m_rowWidth is then 0, this cannot happen twice in
                // succession.
                newRow();
                continue;
            }
            cut = 1;  // not even one character fits a whole row: it stands alone
        }
        std::vector<char32_t> head(rest.begin(), rest.begin() + long(cut));
        addNode(make(utf8::encode(head)), 0);
        rest.erase(rest.begin(), rest.begin() + long(cut));
        newRow();
    }
}

void RichText::placeRows() {
    std::vector<float> heights;
    float total = 0;
    float widest = 0;
    for (const auto& row : m_elementRenders) {
        // A row without nodes keeps height 0, so a second line break directly after a first adds
        // only the vertical space.
        float height = 0;
        float width = 0;
        for (Node* node : row) {
            height = std::max(height, node->getContentSize().height * node->getScaleY());
            width += node->getContentSize().width * node->getScaleX();
        }
        heights.push_back(height);
        widest = std::max(widest, width);
        total += height;
    }
    // Space goes between rows only: three rows with a space of 4 add 8. The check keeps size() - 1
    // from wrapping round when there are no rows.
    if (!heights.empty())
        total += m_verticalSpace * float(heights.size() - 1);
    if (m_adapts)
        setContentSize(Size(widest, total));
    // Rows hang from the top edge, each on its own base line.
    float top = m_adapts ? total : std::max(total, getContentSize().height);
    for (size_t r = 0; r < m_elementRenders.size(); ++r) {
        // y grows upwards, so the row's height comes off before its nodes are placed. Adapting,
        // with heights 20 and 30 and a space of 5, the total is 55: the first row stands at 35 and
        // the second at 0. At a fixed size, rows taller than the node start from their own total
        // and stick out above it.
        top -= heights[r];
        float x = 0;
        for (Node* node : m_elementRenders[r]) {
            node->setPosition(Vec2(x, top));
            x += node->getContentSize().width * node->getScaleX();
        }
        top -= m_verticalSpace;
    }
}

}  // namespace engine
