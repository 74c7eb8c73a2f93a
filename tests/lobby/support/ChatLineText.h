// What a chat line reads, for the tests of the chat: the texts of its rich text's elements in
// order (the VIP prefix and the name are labels inside custom elements), an emoticon as
// "<emoticon>".
#pragma once

#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/RichText.h"
#include "lobby/ItemChatBox.h"

namespace chat_test {

inline std::vector<std::string> pieceTexts(const ItemChatBox* line) {
    std::vector<std::string> texts;
    RichTextCustom* rich = line->getRichText();
    for (size_t i = 0; i < rich->getElementCount(); ++i) {
        engine::RichElement* element = rich->getElement(i);
        if (element->getType() == engine::RichElement::Type::Text)
            texts.push_back(static_cast<engine::RichElementText*>(element)->getText());
        else if (auto* label = dynamic_cast<engine::Label*>(
                     static_cast<engine::RichElementCustomNode*>(element)->getNode()))
            texts.push_back(label->getString());
        else
            texts.push_back("<emoticon>");
    }
    return texts;
}

// The line's texts joined, emoticons left out.
inline std::string lineText(const ItemChatBox* line) {
    std::string all;
    for (const std::string& text : pieceTexts(line)) {
        if (text != "<emoticon>")
            all += text;
    }
    return all;
}

// The colour of the line's name (the piece after an optional VIP prefix); black without a name.
inline engine::Color3 nameColour(const ItemChatBox* line) {
    RichTextCustom* rich = line->getRichText();
    for (size_t i = 0; i < rich->getElementCount(); ++i) {
        engine::RichElement* element = rich->getElement(i);
        if (element->getType() == engine::RichElement::Type::Text)
            continue;
        auto* label =
            dynamic_cast<engine::Label*>(static_cast<engine::RichElementCustomNode*>(element)->getNode());
        if (label && label->getString().rfind("[VIP", 0) != 0)
            return label->getColor();
    }
    return engine::Color3(0, 0, 0);
}

}  // namespace chat_test
