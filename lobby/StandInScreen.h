// The plain frame a lobby screen stands in with until its own subsystem draws it in full: a dark
// backdrop, the screen's title, a Back button and rows of captioned buttons, with a record of the
// calls the hub makes on it, so that the hub's wiring and handlers can be built and checked first.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "kit/WButtonSprite.h"
#include "kit/WScene.h"

// Declares a screen's callback `Name` of the given signature: setName stores it (a plain store, as
// every screen setter is), getName returns it, m_Name holds it.
#define SCREEN_CALLBACK(Name, ...)                        \
public:                                                   \
    void set##Name(std::function<__VA_ARGS__> fn) {       \
        m_##Name = std::move(fn);                         \
    }                                                     \
    const std::function<__VA_ARGS__>& get##Name() const { \
        return m_##Name;                                  \
    }                                                     \
                                                          \
protected:                                                \
    std::function<__VA_ARGS__> m_##Name;                  \
                                                          \
public:

class StandInScreen : public WScene {
public:
    using Callback = std::function<void()>;

    // The picture of every captioned button, the Back button's and the backdrop colour.
    static constexpr const char* kButtonPicture = "img_btn_3.png";
    static constexpr const char* kBackPicture = "btn_main_exit.png";

    // Builds the backdrop, the title (the text of the key given at construction) and, for screens
    // that have one, the Back button.
    bool init() override;

    // Back, from the button and from the back key; a screen without the callback does nothing.
    void setFuncBack(Callback fn) { m_funcBack = std::move(fn); }
    Callback getFuncBack() const { return m_funcBack; }
    void onKeyBack() override;

    // The calls the screen was given, in order, as "name(arguments)".
    const std::vector<std::string>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

    // A captioned button whose press plays the click sound and runs `fn` when it is set. The
    // caption is shown as given; the button is added to `parent` at `position`.
    static WButtonSprite* addTextButton(engine::Node* parent, const std::string& caption,
                                        const engine::Vec2& position, Callback fn);
    // The same with the caption taken from the text table, the label marked with its key.
    static WButtonSprite* addKeyButton(engine::Node* parent, const std::string& key,
                                       const engine::Vec2& position, Callback fn);
    // Shows an amount with dot separators in the label, through the format of the key.
    static void showAmount(engine::Label* label, const char* key, unsigned int amount);
    // A plain "font.fnt" label at `position` on the screen.
    engine::Label* addLabel(const std::string& text, const engine::Vec2& position, float scale = 0.45f);

protected:
    enum class Back { Button, None };
    explicit StandInScreen(std::string titleKey, Back back = Back::Button)
        : m_titleKey(std::move(titleKey)), m_back(back) {}

    // The calls a test reads back; a long session (a chat line is a call) keeps only the newest.
    void note(std::string call) {
        if (m_calls.size() >= kMaxCalls)
            m_calls.erase(m_calls.begin(), m_calls.begin() + kMaxCalls / 2);
        m_calls.push_back(std::move(call));
    }
    static constexpr size_t kMaxCalls = 512;
    // Runs a stored callback when it is set.
    template <class Fn, class... Args>
    static void call(const Fn& fn, Args&&... args) {
        if (fn)
            fn(std::forward<Args>(args)...);
    }

    // The top of the area below the title bar, where a screen lays out its own content.
    static constexpr float kContentTop = 390;

private:
    void addBackButton(const engine::Size& size);

    std::string m_titleKey;
    Back m_back;
    Callback m_funcBack;
    std::vector<std::string> m_calls;
};
