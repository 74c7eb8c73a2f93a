// A number drawn with ten digit pictures, named by a pattern with one "%d" (0 to 9), centred on
// the node's origin.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Sprite.h"

class WNumberSprite : public engine::Node {
public:
    // Null when one of the ten digit pictures is missing.
    static WNumberSprite* create(const std::string& pattern, int number);

    virtual std::string getTextureName() { return m_textureName; }
    virtual void setTextureName(std::string name) { m_textureName = std::move(name); }
    virtual int getNumberValues() { return m_number; }
    virtual void setNumberValues(int number) { m_number = number; }

    // Loads the ten digit frames; fails at the first picture that is missing.
    bool init() override;
    // Shows the decimal text of n (a character that is no digit shows the 0 picture).
    void setNumber(int n);
    int getNumber() const { return m_number; }

    // The digits' total width and the tallest one's height.
    const engine::Size& getContentSize() const override { return m_size; }
    void setColor(const engine::Color3& color) override;
    void setVisible(bool visible) override;

    const std::vector<engine::Sprite*>& getDigits() const { return m_digits; }

    WNumberSprite() = default;

private:
    void layOut();

    std::string m_textureName;
    engine::Color3 m_colour = engine::Color3::white();
    std::array<engine::RefPtr<engine::SpriteFrame>, 10> m_frames;
    std::vector<engine::Sprite*> m_digits;
    int m_number = 0;
    bool m_shown = false;
    engine::Size m_size;
};
