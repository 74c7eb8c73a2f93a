// The request builders and handlers of the lobby traffic that are not built yet: each writes one
// log line with its name (never its arguments: some carry what the player typed), so that the
// dispatch and the screens' wiring can be followed. Each moves to its own source when its area
// of the traffic is built.
#include "engine/Log.h"
#include "shell/BaseScene.h"

void BaseScene::notBuiltYet(const char* name) {
    engine::Log::print("BaseScene::%s\n", name);
}

// A builder or handler of no result, with its parameter types.
#define NOT_BUILT_YET(name, ...)        \
    void BaseScene::name(__VA_ARGS__) { \
        notBuiltYet(#name);             \
    }

NOT_BUILT_YET(progressGetTopBalance, unsigned char)
NOT_BUILT_YET(progressGetTopLevel, unsigned char)
NOT_BUILT_YET(progressGetTopGame, int, unsigned char)
NOT_BUILT_YET(progressGetTopHeader, unsigned char)
NOT_BUILT_YET(progressLuckyInfo)
NOT_BUILT_YET(progressLuckyRoll, int)
NOT_BUILT_YET(progressOpenCard)
NOT_BUILT_YET(progressLoadTaskDaily)
NOT_BUILT_YET(progressGetRewardTaskDaily, std::string)
NOT_BUILT_YET(progressGiftCode, std::string)
NOT_BUILT_YET(progressCheckPoint)
NOT_BUILT_YET(progressLoadBlackMarket, bool)
NOT_BUILT_YET(progressExchangeCoinToChip, uint32_t)
NOT_BUILT_YET(progressGetDetailItem, int)
NOT_BUILT_YET(progressBuyItem, int)
NOT_BUILT_YET(progressLoadInventory, unsigned char, std::string)
NOT_BUILT_YET(progressUseItemRequest, uint32_t)
NOT_BUILT_YET(progressLoadRewardVip, unsigned char)
NOT_BUILT_YET(progressTakeRewardVip, unsigned char, StructTakeReward)
NOT_BUILT_YET(progressLoadListHistoryReward)
NOT_BUILT_YET(progressLoadListAgents)
NOT_BUILT_YET(executeGetListTopBalance, const Message&)
NOT_BUILT_YET(executeGetListTopLevel, const Message&)
NOT_BUILT_YET(executeGetListTopGame, const Message&)
NOT_BUILT_YET(executeGetListTopHeader, const Message&)
NOT_BUILT_YET(executeGetDetailItem, const Message&)
NOT_BUILT_YET(executeBuyItem, const Message&)
NOT_BUILT_YET(executeLoadInventory, const Message&)
NOT_BUILT_YET(executeUseItem, const Message&)
NOT_BUILT_YET(executeLoadRewardVip, const Message&)
NOT_BUILT_YET(executeTakeReward, const Message&)
NOT_BUILT_YET(executeLoadBlackMarket, const Message&)
NOT_BUILT_YET(executeLuckyRoll, const Message&)
NOT_BUILT_YET(executeGetRewardGiftCode, const Message&)
NOT_BUILT_YET(executeLuckyInfo, const Message&)
NOT_BUILT_YET(executeOpenCard, const Message&)
NOT_BUILT_YET(executeLoadTaskDaily, const Message&)
NOT_BUILT_YET(executeGetRewardTaskDaily, const Message&)
NOT_BUILT_YET(executeCheckPoint, const Message&)
NOT_BUILT_YET(executeExchangeCoinToChip, const Message&)
NOT_BUILT_YET(executeLoadListHistoryReward, const Message&)
NOT_BUILT_YET(executeLoadListAgents, const Message&)
