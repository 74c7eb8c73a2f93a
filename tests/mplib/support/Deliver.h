// deliver(type, params): a server message put into the incoming queue without a server, as if
// the connection manager had received it. A screen or table test hands its poller a message:
//
//     view_fixture::deliver(76, {{37, x("01")}, {4, "ann"}});
//     rig.frames(4);  // the poller takes it and its handler runs
//
// The message is written by hand as the view fixtures write theirs (tag and literal value bytes,
// in order), then encoded and decoded the way it travels, so the poller gets what a server would
// have sent.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "ViewFixture.h"
#include "mplib/connection/MpManager.h"

namespace view_fixture {

// Appends the message to the incoming queue and returns it (the queue owns it); null, with a
// test failure, when the message cannot travel (too long for the send buffer).
inline const MpMessage* deliver(unsigned int type, const Params& params) {
    std::unique_ptr<MpMessage> message = receivedByHand(type, params);
    if (!message) {
        ADD_FAILURE() << "message " << type << " cannot be sent as written";
        return nullptr;
    }
    const MpMessage* queued = message.get();
    MpManager::getInstance()->push_back(message.release());
    return queued;
}

}  // namespace view_fixture
