#include "view/ContentsPanelFactory.h"

#include "view/ContentsPanelLink.h"

std::unique_ptr<ContentsPanelLink> makeContentsPanel(CTarvikView&) {
    return nullptr;
}
