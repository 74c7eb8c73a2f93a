// Every typed message view. Include the header of one catalogue (mplib/views/*.h) where that is
// all a file needs.
#pragma once

#include "mplib/views/AccountRequests.h"
#include "mplib/views/Bases.h"
#include "mplib/views/EconomyRequests.h"
#include "mplib/views/FriendReplies.h"
#include "mplib/views/JoinReplies.h"
#include "mplib/views/LobbyReplies.h"
#include "mplib/views/LobbyRequests.h"
#include "mplib/views/PlayPushes.h"
#include "mplib/views/ProfileReplies.h"
#include "mplib/views/RankingReplies.h"
#include "mplib/views/RewardReplies.h"
#include "mplib/views/SeatPushes.h"
#include "mplib/views/SignInReplies.h"
#include "mplib/views/TableRequests.h"
