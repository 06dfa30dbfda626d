#include "Page.h"

// No group switch is animated yet, so there is no frame to draw.
void CPage::DrawAnimate(CDC* pDC) {}
