// The script driver.
#include "app/ScriptDriver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

#include "desktop/Snapshot.h"
#include "engine/EditBox.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/NodeQuery.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include "shell/BaseScene.h"

namespace app {

namespace {

// The limit of a "wait until" step that names no number of seconds itself.
constexpr double kDefaultWaitSeconds = 10;

// Splits a line into words; a double-quoted word may hold spaces, \" and \\. False on an
// unclosed quote.
bool splitWords(const std::string& line, std::vector<std::string>& words) {
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        // A quote opens a quoted word only at the start of a word; inside a bare word it is an
        // ordinary character. An empty pair of quotes gives an empty word.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size()) {
                    const char next = line[i++];
                    // \n becomes a line break; any other character after a backslash stands for
                    // itself, which covers \" and \\.
                    word += next == 'n' ? '\n' : next;
                    continue;
                }
                word += c;
            }
            if (!closed)
                return false;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                word += line[i++];
        }
        words.push_back(word);
    }
    return true;
}

// A number of seconds, or false.
bool readSeconds(const std::string& word, double& seconds) {
    char* end = nullptr;
    seconds = std::strtod(word.c_str(), &end);
    // The whole word must be read, so "5s" fails. The empty word needs its own test, because
    // strtod then stops at the end at once. The comparison with 0 turns away negative numbers and
    // NaN.
    return end && *end == '\0' && !word.empty() && seconds >= 0;
}

// A number, or false.
bool readNumber(const std::string& word, double& number) {
    // Unlike readSeconds this lets negative numbers through, which a wheel turn or a tilt may
    // need.
    char* end = nullptr;
    number = std::strtod(word.c_str(), &end);
    return end && *end == '\0' && !word.empty();
}

std::string secondsText(double seconds) {
    char text[32];
    // %g drops needless zeros: 10 is written "10" and 0.5 "0.5".
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

// How many words each step takes after its name, at least and at most.
struct StepShape {
    const char* name;
    size_t least;
    size_t most;
};
// parseScript checks each line against this table, and runStep reads its words by index on the
// strength of that. A new step needs an entry here and a branch there, and a changed count must
// suit both.
constexpr StepShape kShapes[] = {
    {"wait", 1, 5},     {"tap", 2, 2},     {"type", 3, 4},     {"back", 0, 0},
    {"expect", 2, 2},   {"dump", 0, 0},    {"snapshot", 1, 1}, {"touch", 3, 3},
    {"minimise", 0, 0}, {"restore", 0, 0}, {"wheel", 3, 3},    {"tilt", 2, 2},
};

}  // namespace

// Turns the source into steps, one for each line that is neither blank nor starts with '#'. It
// stops at the first bad line with the place and reason in `error`; steps read before that line
// stay in `steps`.
bool parseScript(const std::string& source, const std::string& fileName, std::vector<ScriptStep>& steps,
                 std::string& error) {
    int lineNumber = 0;
    size_t start = 0;
    while (start <= source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string::npos)
            end = source.size();
        std::string line = source.substr(start, end - start);
        // Stepping past the line break also ends the loop: on the last line `end` is the source's
        // size, so `start` goes beyond it.
        start = end + 1;
        ++lineNumber;
        // Files with Windows line ends leave a carriage return here, which would otherwise become
        // part of the last word.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        ScriptStep step;
        step.line = lineNumber;
        step.text = line.substr(first);
        const std::string where = fileName + ":" + std::to_string(lineNumber) + ": ";
        if (!splitWords(line, step.words)) {
            error = where + step.text + ": a quote is not closed";
            return false;
        }
        bool known = false;
        for (const StepShape& shape : kShapes) {
            // words[0] exists, since blank lines were skipped above and splitWords has found at
            // least one word in the rest.
            if (step.words[0] != shape.name)
                continue;
            known = true;
            const size_t count = step.words.size() - 1;
            // `type WHAT file PATH` is the one form of four words.
            const bool badType = step.words[0] == "type" && count == 4 && step.words[3] != "file";
            if (count < shape.least || count > shape.most || badType) {
                error = where + step.text + ": wrong number of words for '" + shape.name + "'";
                return false;
            }
        }
        if (!known) {
            error = where + step.text + ": no such step";
            return false;
        }
        steps.push_back(step);
    }
    return true;
}

std::string screenName(const engine::Scene& scene) {
    // The hub goes by the lobby screen it shows, named as in SceneType.
    static const char* const kLobbyScreens[] = {
        "kSceneLogin",  "kSceneMain",       "kSceneShop",  "kSceneRoom",     "kSceneTop",
        "kSceneFriend", "kScenePlayerInfo", "kSceneChac",  "kSceneMail",     "kSceneLucky",
        "kSceneEvent",  "kSceneXoso",       "kSceneMatch", "kSceneShorecha", "kSceneReward",
    };
    // Looked up by position: the tag of the hub's current screen is the index in the table, so 0
    // gives "kSceneLogin" and 13 "kSceneShorecha". The order must follow the tags. A tag outside
    // the table is given as its number, as is the tag of a scene other than the hub.
    if (const auto* hub = dynamic_cast<const BaseScene*>(&scene)) {
        const engine::Node* screen = hub->getCurrentScene();
        if (!screen)
            return "BaseScene";
        const int type = screen->getTag();
        if (type >= 0 && type < static_cast<int>(sizeof kLobbyScreens / sizeof kLobbyScreens[0]))
            return kLobbyScreens[type];
        return std::to_string(type);
    }
    return std::to_string(scene.getTag());
}

// Runs the steps in order and stops at the first that fails. runStep answers with an empty text
// for success and the reason otherwise, which is printed to stderr after file, line and step.
bool ScriptDriver::run(const std::vector<ScriptStep>& steps, const std::string& fileName) {
    for (const ScriptStep& step : steps) {
        const std::string why = runStep(step);
        if (!why.empty()) {
            std::fprintf(stderr, "%s:%d: %s: %s\n", fileName.c_str(), step.line, step.text.c_str(),
                         why.c_str());
            return false;
        }
    }
    return true;
}

// Steps frames until `done` holds or the stage's clock has moved on by `seconds`. `done` is asked
// before the time is checked, so a condition met by the last frame still counts. Once m_frame
// returns false, m_stopped stays set, and later waits end without another frame unless their
// condition already holds.
bool ScriptDriver::framesUntil(const std::function<bool()>& done, double seconds) {
    const double until = m_stage.getTime() + seconds;
    while (!done()) {
        if (m_stopped || m_stage.getTime() >= until)
            return false;
        if (!m_frame()) {
            m_stopped = true;
            return false;
        }
    }
    return true;
}

// Finds a node by the two words at `at`, the kind and the wanted value, which must match exactly.
// `used` is set to 2 even on failure, since the wait step counts its words with it. On failure the
// result is null and `why` holds the reason.
engine::Node* ScriptDriver::find(const std::vector<std::string>& words, size_t at, size_t& used,
                                 std::string& why) {
    used = 2;
    if (words.size() < at + 2) {
        why = "say what to look for: text \"T\", picture NAME, key TEXT_KEY or name NODE_NAME";
        return nullptr;
    }
    const std::string& how = words[at];
    const std::string& what = words[at + 1];
    engine::Scene* scene = m_stage.getRunningScene();
    std::function<bool(const engine::Node&)> match;
    if (how == "text")
        match = [&](const engine::Node& n) { return !what.empty() && n.getShownText() == what; };
    else if (how == "picture")
        match = [&](const engine::Node& n) { return !what.empty() && n.getShownPicture() == what; };
    else if (how == "key")
        match = [&](const engine::Node& n) { return !what.empty() && n.getTextKey() == what; };
    else if (how == "name")
        // A node that shows nothing to find it by (an edit box hidden under the label that shows
        // what is typed) by the name its screen gave it.
        match = [&](const engine::Node& n) { return !what.empty() && n.getName() == what; };
    else {
        why = "look for text, picture, key or name, not '" + how + "'";
        return nullptr;
    }
    const std::vector<engine::Node*> found =
        scene ? engine::findNodes(scene, match) : std::vector<engine::Node*>{};
    if (found.empty()) {
        // The wait step knows a node that hasn't appeared yet by the opening words "no node", so
        // they must stay the same in both places.
        why = "no node shows " + how + " \"" + what + "\"";
        return nullptr;
    }
    // Many boxes wait hidden with the same button texts ("OK"): the one a finger can reach counts.
    for (engine::Node* node : found) {
        // The first match that can be tapped at its centre wins. If none can, the first match is
        // returned, so finding a node doesn't mean it can be reached.
        if (engine::untappableReason(*node, engine::worldCentre(*node)).empty())
            return node;
    }
    return found.front();
}

// Presses and releases at the node's centre with no frame in between. A node that can't be tapped
// there gets no touch, and the reason is returned.
std::string ScriptDriver::tap(engine::Node* node) {
    const engine::Vec2 point = engine::worldCentre(*node);
    const std::string reason = engine::untappableReason(*node, point);
    if (!reason.empty())
        return engine::describeNode(*node) + " " + reason;
    m_stage.input().touchBegan(0, point);
    m_stage.input().touchEnded(0, point);
    return std::string();
}

// Carries out one step and returns an empty text or the reason it failed. The step should come
// from parseScript, because words are read here without checking how many there are. Frames are
// stepped only by "wait", so whatever needs time after a tap needs a wait behind it.
std::string ScriptDriver::runStep(const ScriptStep& step) {
    const std::vector<std::string>& words = step.words;
    const std::string& name = words[0];
    std::string why;
    size_t used = 0;
    if (name == "wait") {
        double seconds = 0;
        if (words[1] != "until") {
            if (words.size() != 2 || !readSeconds(words[1], seconds))
                return "wait takes a number of seconds or 'until'";
            // The pace of a wait of a second or more is reported: the frames stepped and the wall
            // time they took, against the stage time waited for.
            const auto start = std::chrono::steady_clock::now();
            long frames = 0;
            // The condition is never true, so the wait runs its full time. It serves to count the
            // frames.
            framesUntil(
                [&frames] {
                    ++frames;
                    return false;
                },
                seconds);
            const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
            if (seconds >= 1) {
                // The condition is asked once before each frame and once more at the end, so one
                // is taken off the count: three frames mean four calls.
                std::printf("wait %s: %ld frames in %.2f s\n", secondsText(seconds).c_str(), frames - 1,
                            wall.count());
                std::fflush(stdout);
            }
            return m_stopped ? "the program stopped" : std::string();
        }
        if (words.size() < 3)
            return "wait until what?";
        seconds = kDefaultWaitSeconds;
        std::function<bool()> done;
        std::string what;
        if (words[2] == "screen") {
            if (words.size() < 4)
                return "wait until screen NAME";
            const std::string wanted = words[3];
            what = "screen " + wanted;
            // The word "screen" and the name make two words, as with the kinds find looks for, so
            // the seconds are found the same way below.
            used = 2;
            done = [this, wanted] {
                engine::Scene* scene = m_stage.getRunningScene();
                // A scene still fading doesn't count, so the next step starts after the change of
                // scene is over.
                return scene && !m_stage.isFading() && screenName(*scene) == wanted;
            };
        } else {
            // "wait until shown text ...": a node a finger can reach, not one waiting hidden.
            const bool shown = words[2] == "shown";
            const size_t at = shown ? 3 : 2;
            // This first search only checks the wording. A node that isn't there yet is what the
            // step waits for, but an unknown kind or a missing word would never come right and
            // ends the step at once. It also makes sure that the two words read next exist.
            if (!find(words, at, used, why) && why.rfind("no node", 0) != 0)
                return why;
            what = (shown ? "shown " : "") + words[at] + " \"" + words[at + 1] + "\"";
            // Searches afresh before each frame, since nodes may come and go during the wait. The
            // reason goes into a text of its own, as a miss is no failure here.
            done = [this, words, at, shown] {
                size_t ignored = 0;
                std::string unused;
                engine::Node* node = find(words, at, ignored, unused);
                return node &&
                       (!shown || engine::untappableReason(*node, engine::worldCentre(*node)).empty());
            };
            // Counts the word "shown" itself, so that `used` covers everything between "until" and
            // the seconds.
            used += shown ? 1 : 0;
        }
        // The seconds are the one word that may follow. In `wait until shown text "OK" 5` used is
        // 3, so six words are expected and words[5] is the 5.
        if (words.size() == 3 + used) {
            if (!readSeconds(words[2 + used], seconds))
                return "the longest wait is a number of seconds";
        } else if (words.size() > 3 + used) {
            return "too many words";
        }
        if (!framesUntil(done, seconds))
            return m_stopped ? "the program stopped"
                             : what + " did not come within " + secondsText(seconds) + " s";
        return std::string();
    }
    if (name == "tap") {
        engine::Node* node = find(words, 1, used, why);
        return node ? tap(node) : why;
    }
    if (name == "type") {
        // From a file, its first line: a secret kept there never stands in the script.
        std::optional<std::string> text = words.size() == 5 ? engine::Files::readFile(words[4]) : words[3];
        if (!text)
            return "cannot read " + words[4];
        // With no line break in the file the search gives npos; the smaller of the two is then the
        // size, and nothing is erased.
        if (words.size() == 5)
            text->erase(std::min(text->size(), text->find_first_of("\r\n")));
        engine::Node* node = find(words, 1, used, why);
        if (!node)
            return why;
        auto* box = dynamic_cast<engine::EditBox*>(node);
        // The node found may be a part of an edit box, such as a label inside it, so its parents
        // are searched up to the nearest box.
        for (engine::Node* up = node; !box && up; up = up->getParent())
            box = dynamic_cast<engine::EditBox*>(up);
        if (!box)
            return engine::describeNode(*node) + " is no edit box";
        // The text goes straight into the box, without a tap and without asking whether a finger
        // could reach it.
        box->insertText(*text);
        return std::string();
    }
    if (name == "wheel") {
        double x = 0, y = 0, notches = 0;
        if (!readNumber(words[1], x) || !readNumber(words[2], y) || !readNumber(words[3], notches))
            return "the wheel turns at a point X Y by NOTCHES";
        m_stage.input().scroll(engine::Vec2(static_cast<float>(x), static_cast<float>(y)),
                               engine::Vec2(0, static_cast<float>(notches)));
        return std::string();
    }
    if (name == "tilt") {
        double x = 0;
        double y = 0;
        if (!readNumber(words[1], x) || !readNumber(words[2], y))
            return "a tilt is one accelerometer sample X Y";
        m_stage.input().acceleration(engine::Acceleration{x, y, 0, 0});
        return std::string();
    }
    if (name == "touch") {
        double x = 0;
        double y = 0;
        if (!readNumber(words[2], x) || !readNumber(words[3], y))
            return "a touch goes to a point X Y";
        const engine::Vec2 at(static_cast<float>(x), static_cast<float>(y));
        // Touches use finger 0, like those of a tap. A drag is written as several steps, down,
        // move and up, with waits between them where frames should pass.
        if (words[1] == "down")
            m_stage.input().touchBegan(0, at);
        else if (words[1] == "move")
            m_stage.input().touchMoved(0, at);
        else if (words[1] == "up")
            m_stage.input().touchEnded(0, at);
        else
            return "touch down, move or up, not '" + words[1] + "'";
        return std::string();
    }
    if (name == "minimise" || name == "restore") {
        // The callback may be unset, and calling an empty std::function would throw.
        if (!m_minimiser)
            return "there is no window to " + name;
        m_minimiser(name == "minimise");
        return std::string();
    }
    if (name == "back") {
        m_stage.input().keyPressed(engine::kKeyBack);
        m_stage.input().keyReleased(engine::kKeyBack);
        return std::string();
    }
    if (name == "expect") {
        // Compares at this moment, without waiting and without regard to fading; "wait until
        // screen" is the step that does both.
        if (words[1] == "screen") {
            engine::Scene* scene = m_stage.getRunningScene();
            const std::string running = scene ? screenName(*scene) : "none";
            return running == words[2] ? std::string() : "the running screen is " + running;
        }
        // Passes for a node that is present but can't be tapped, because find falls back to such a
        // match.
        return find(words, 1, used, why) ? std::string() : why;
    }
    if (name == "dump") {
        engine::Scene* scene = m_stage.getRunningScene();
        std::fputs(scene ? engine::dumpTree(*scene).c_str() : "(no running scene)\n", stdout);
        // Flushed at once, so the tree isn't left in the buffer if the program ends abruptly
        // later.
        std::fflush(stdout);
        return std::string();
    }
    if (name == "snapshot") {
        return desktop::Snapshot::write(m_stage.getDrawList(), words[1]) ? std::string()
                                                                         : "could not write " + words[1];
    }
    // parseScript turns unknown names away, so this is reached by steps built in another way or by
    // a name in kShapes that has no branch above.
    return "no such step";
}

}  // namespace app
