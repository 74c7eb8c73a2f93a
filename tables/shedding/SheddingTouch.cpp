// Selecting, dragging and sorting the own hand. (Still to come: each does nothing yet.)
#include "tables/shedding/SheddingScene.h"

bool SheddingScene::ccTouchBegan(engine::Touch*, engine::Event*) {
    return false;
}
void SheddingScene::ccTouchMoved(engine::Touch*, engine::Event*) {}
void SheddingScene::ccTouchEnded(engine::Touch*, engine::Event*) {}
void SheddingScene::_actionExecuteSort() {}
