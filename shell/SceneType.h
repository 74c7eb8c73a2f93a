// The lobby screens the hub can show. The value is also the node tag of the shown screen, so
// that getTag() on the hub's current screen tells which one it is.
#pragma once

enum SceneType : int {
    kSceneLogin = 0,
    kSceneMain = 1,
    kSceneShop = 2,
    kSceneRoom = 3,
    kSceneTop = 4,
    kSceneFriend = 5,
    kScenePlayerInfo = 6,
    kSceneChac = 7,
    kSceneMail = 8,
    kSceneLucky = 9,
    kSceneEvent = 10,
    kSceneXoso = 11,
    kSceneMatch = 12,
    kSceneShorecha = 13,
    kSceneReward = 14,
};
