// The Tai Xiu table: its join shows how many play and the bet in place of the seats.
#include "tables/dice/TaiXiuScene.h"

#include "kit/TextFormat.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "overlay/TopLayer.h"

TaiXiuScene* TaiXiuScene::scene() {
    return engine::makeNode<TaiXiuScene>();
}

void TaiXiuScene::executeJoinTable(const JoinReply& reply) {
    uint32_t players = 0;
    uint32_t bet = 0;
    reply.getPlayerCounter(players);
    reply.getBetBalance(bet);
    setNote(TextFormat::fill(WXmlReader::getInstance()->getNodeTextByTagName("txt_table_taixiu_players"),
                             static_cast<int>(players), WSupport::convertMoneyAndAddDot(bet)));
    // The join request's waiting indicator ends with the table laid out.
    TopLayer::getInstance()->dialogHidden(-1);
}
