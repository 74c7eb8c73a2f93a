// A node for engine tests: it writes its lifecycle into a shared journal and draws a "probe" item.
#pragma once

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Scene.h"

namespace enginetest {

using Journal = std::vector<std::string>;

// Turns what happens to nodes and scenes into lines of the form "name event", so that a test can
// compare the order of events across several of them. Both classes call the base hook first and
// note afterwards. The journal is borrowed, and since the destructors write to it too, it must
// outlive each probe that uses it. Probe accepts a null journal and then stays silent, while
// ProbeScene needs a real one.
class Probe : public engine::Node {
public:
    static Probe* create(const std::string& name, Journal* journal) {
        return engine::makeNode<Probe>(name, journal);
    }
    Probe(const std::string& name, Journal* journal) : m_journal(journal) { setName(name); }

    void onEnter() override {
        Node::onEnter();
        note("enter");
    }
    void onExit() override {
        Node::onExit();
        note("exit");
    }
    void update(float) override { note("update"); }

protected:
    // The name is still readable here, because the Node base is destroyed only after this body.
    ~Probe() override { note("destroyed"); }
    void draw(engine::DrawList& list, const engine::AffineTransform& world) override {
        list.add("probe", *this, world);
        note("draw");
    }

private:
    void note(const std::string& what) {
        if (m_journal)
            m_journal->push_back(getName() + " " + what);
    }
    Journal* m_journal;
};

// A scene that journals the same way.
class ProbeScene : public engine::Scene {
public:
    static ProbeScene* create(const std::string& name, Journal* journal) {
        return engine::makeNode<ProbeScene>(name, journal);
    }
    ProbeScene(const std::string& name, Journal* journal) : m_journal(journal) { setName(name); }

    void onEnter() override {
        Scene::onEnter();
        m_journal->push_back(getName() + " enter");
    }
    void onExit() override {
        Scene::onExit();
        m_journal->push_back(getName() + " exit");
    }

protected:
    ~ProbeScene() override { m_journal->push_back(getName() + " destroyed"); }

private:
    Journal* m_journal;
};

}  // namespace enginetest
