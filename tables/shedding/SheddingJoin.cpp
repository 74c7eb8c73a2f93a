// Joining, sitting down and readiness: the own sit answer, arrivals, departures, host changes,
// ready marks and the countdowns. (Still to come: each does nothing yet.)
#include "tables/shedding/SheddingScene.h"

void SheddingScene::executeSitAndPlay(const Message&) {}
void SheddingScene::excuteJoinTableNotify(const Message&) {}
void SheddingScene::excuteLeaveTableNotify(const Message&) {}
void SheddingScene::excuteNewHostNotify(const Message&) {}
void SheddingScene::excuteReadyNotify(const Message&) {}
void SheddingScene::processReady() {}
void SheddingScene::progressSitAndPlay() {}
