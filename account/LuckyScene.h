// The lucky draw, daily tasks, gift code and sharing screen. A stand-in with its title, Back and
// what the hub hands it.
#pragma once

#include <string>
#include <vector>

#include "lobby/StandInScreen.h"
#include "mplib/Records.h"

class LuckyScene : public StandInScreen {
    SCREEN_CALLBACK(FuncStartRoll, void(int type))
    SCREEN_CALLBACK(FuncStartOpenCard, void())
    SCREEN_CALLBACK(FuncLoadTask, void())
    SCREEN_CALLBACK(FuncLoadShare, void())
    SCREEN_CALLBACK(FuncGetReward, void(std::string taskId))
    SCREEN_CALLBACK(FuncGiftCode, void(std::string code))
    SCREEN_CALLBACK(FuncConnectAcount, void(std::string account))

public:
    static LuckyScene* scene();

    void setItemId(unsigned char) {}
    void setResultOpenCard(const unsigned char& card, const unsigned int& amount);
    void setFreeTurn(unsigned int turns);
    void stopRule();
    void updateListTask(std::vector<StructTaskInfo> tasks);
    void completeTask(std::string taskId);
    void showBoxShare(int kind, std::string link, unsigned char state);

public:
    LuckyScene() : StandInScreen("txt_title_lucky_scene") {}
};
