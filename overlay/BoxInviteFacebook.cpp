// The social invitation box.
#include "overlay/BoxInviteFacebook.h"

BoxInviteFacebook* BoxInviteFacebook::create() {
    return engine::makeNode<BoxInviteFacebook>();
}
