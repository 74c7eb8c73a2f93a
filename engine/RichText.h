// Rich text: runs of text in their own colours and fonts, pictures, custom nodes and line
// breaks, laid out in rows from the top. Adapting to its content, its size follows the rows;
// otherwise it keeps the size it was given and wraps at that width.
#pragma once

#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

class RichElement : public Ref {
public:
    enum class Type { Text, Image, Custom, NewLine };

    Type getType() const { return m_type; }
    int getTag() const { return m_tag; }
    const Color3& getColor() const { return m_color; }
    uint8_t getOpacity() const { return m_opacity; }

protected:
    RichElement(Type type, int tag, const Color3& color, uint8_t opacity)
        : m_type(type), m_tag(tag), m_color(color), m_opacity(opacity) {}

private:
    Type m_type;
    int m_tag;
    Color3 m_color;
    uint8_t m_opacity;
};

class RichElementText : public RichElement {
public:
    static RichElementText* create(int tag, const Color3& color, uint8_t opacity, const std::string& text,
                                   const std::string& fontName, float fontSize);
    RichElementText(int tag, const Color3& color, uint8_t opacity, const std::string& text,
                    const std::string& fontName, float fontSize);
    const std::string& getText() const { return m_text; }
    const std::string& getFontName() const { return m_fontName; }
    float getFontSize() const { return m_fontSize; }

private:
    std::string m_text;
    std::string m_fontName;
    float m_fontSize;
};

class RichElementImage : public RichElement {
public:
    static RichElementImage* create(int tag, const Color3& color, uint8_t opacity,
                                    const std::string& picture);
    RichElementImage(int tag, const Color3& color, uint8_t opacity, const std::string& picture);
    const std::string& getPicture() const { return m_picture; }

private:
    std::string m_picture;
};

class RichElementCustomNode : public RichElement {
public:
    static RichElementCustomNode* create(int tag, const Color3& color, uint8_t opacity, Node* node);
    RichElementCustomNode(int tag, const Color3& color, uint8_t opacity, Node* node);
    Node* getNode() const { return m_node.get(); }

private:
    RefPtr<Node> m_node;
};

class RichElementNewLine : public RichElement {
public:
    static RichElementNewLine* create(int tag, const Color3& color, uint8_t opacity);
    RichElementNewLine(int tag, const Color3& color, uint8_t opacity)
        : RichElement(Type::NewLine, tag, color, opacity) {}
};

class RichText : public Node {
public:
    static RichText* create();

    void pushBackElement(RichElement* element);
    void insertElement(RichElement* element, size_t index);
    void removeElement(size_t index);
    void removeElement(RichElement* element);
    size_t getElementCount() const { return m_elements.size(); }
    RichElement* getElement(size_t index) const { return m_elements[index].get(); }

    // On: the size follows the laid-out rows and nothing wraps. Off: the width given wraps.
    void setAdaptsToContent(bool adapts);
    bool adaptsToContent() const { return m_adapts; }
    // Space added between rows.
    void setVerticalSpace(float space) { m_verticalSpace = space; }

    // Lays the elements out into rows of nodes (children of the rich text), replacing the rows
    // of the last layout.
    void formatText();
    size_t getRowCount() const { return m_elementRenders.size(); }
    const std::vector<Node*>& getRow(size_t row) const { return m_elementRenders[row]; }

    RichText() = default;

protected:
    // The rows of the last layout, top row first; each node is a child of this rich text.
    std::vector<std::vector<Node*>> m_elementRenders;

private:
    void addText(const RichElementText& element, float wrap);
    void addNode(Node* node, float wrap);
    void newRow();
    void placeRows();

    std::vector<RefPtr<RichElement>> m_elements;
    bool m_adapts = true;
    float m_verticalSpace = 0;
    float m_rowWidth = 0;
};

}  // namespace engine
