// A pool of nodes a table makes once and lends out (floating money labels, effect pictures): a
// node in use carries the seat it was taken for as its tag; a pool run dry is logged and the
// caller skips what it would have shown.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/Log.h"

template <class Node>
struct NodePool {
    // The tag of a node that serves no seat.
    static constexpr int kNoSeat = -1;

    std::vector<Node*> free;
    std::vector<Node*> used;

    // A made node into the free list.
    void add(Node* node) { free.push_back(node); }

    // The last free node, now in use for `seat`, its actions stopped; null with one log line
    // naming `owner` and `what` when none is free.
    Node* take(int seat, const char* owner, const char* what) {
        if (free.empty()) {
            engine::Log::print("[%s] no free %s for seat %d\n", owner, what, seat);
            return nullptr;
        }
        Node* node = free.back();
        free.pop_back();
        used.push_back(node);
        node->stopAllActions();
        node->setTag(seat);
        return node;
    }

    // One node in use back: hidden and serving no seat. A node not in use stays as it is.
    void giveBack(Node* node) {
        auto it = std::find(used.begin(), used.end(), node);
        if (it == used.end())
            return;
        used.erase(it);
        node->setVisible(false);
        node->setTag(kNoSeat);
        free.push_back(node);
    }

    // The shown nodes in use for `seat` back: hidden, serving no seat, actions stopped.
    void giveBackSeat(int seat) {
        for (auto it = used.begin(); it != used.end();) {
            Node* node = *it;
            if (!node->isVisible() || node->getTag() != seat) {
                ++it;
                continue;
            }
            node->setVisible(false);
            node->setTag(kNoSeat);
            node->stopAllActions();
            free.push_back(node);
            it = used.erase(it);
        }
    }

    // Every node in use back, hidden and with its actions stopped; `reset` then puts each back
    // into its first look.
    template <class Reset>
    void giveBackAll(Reset reset) {
        for (Node* node : used) {
            node->setVisible(false);
            node->stopAllActions();
            reset(node);
            free.push_back(node);
        }
        used.clear();
    }
    void giveBackAll() {
        giveBackAll([](Node*) {});
    }
};
