#pragma once
// Makes the Contents Control panel for a view.

#include <memory>

class CTarvikView;
class ContentsPanelLink;

std::unique_ptr<ContentsPanelLink> makeContentsPanel(CTarvikView& view);
