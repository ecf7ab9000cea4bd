// The standard messages as the window shows them: modal message boxes.
#pragma once

namespace basSubs {

// Makes every message a modal box over the active window, from now on.
void UsaCaixasDoSistema();

}  // namespace basSubs
