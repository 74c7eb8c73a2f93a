// The top-up screen (13): the top-up tab set of the top-up and reward screen, with the telco
// card, SMS, card-payment and exchange pages.
#pragma once

#include "account/ExchangeScreen.h"

class ShorechaScene : public ExchangeScreen {
public:
    static ShorechaScene* scene();

    ShorechaScene() : ExchangeScreen(TabSet::TopUp) {}
};
