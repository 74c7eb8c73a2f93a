// The box that invites friends of the player's social account. The overlay builds it once and
// opens it when the server says invitations are open; until it is drawn it records what it is
// told.
#pragma once

#include "engine/Node.h"
#include "overlay/StandInJournal.h"

class BoxInviteFacebook : public engine::Node, public StandInJournal {
public:
    static BoxInviteFacebook* create();

    BoxInviteFacebook() = default;
};
