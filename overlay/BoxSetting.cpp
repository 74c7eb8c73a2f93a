// The settings box, recording what it is told.
#include "overlay/BoxSetting.h"

BoxSetting* BoxSetting::create() {
    return engine::makeNode<BoxSetting>();
}

void BoxSetting::changeNode(int page) {
    note("changeNode(" + std::to_string(page) + ")");
    m_page = page;
}

void BoxSetting::btnCloseClicked() {
    if (m_page != 0) {
        changeNode(0);
        return;
    }
    if (std::function<void()> fn = m_funcBtnClose)
        fn();
}
