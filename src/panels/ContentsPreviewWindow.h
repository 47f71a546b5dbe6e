#pragma once
// The Contents Control panel's preview of the content ID in its chooser, as the window runs it:
// the wait cursor while the folders are searched, the command list back on its first item.

class rkContentsDialog;

void PreviewMwcidInWindow(rkContentsDialog& panel);
