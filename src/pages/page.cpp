/*
 * Words a refused read from the page's own description and its machine's shown name.
 */
#include "pages/page.h"

#include "framework/read_texts.h"

std::wstring CPage::RefusalText(DWORD error) const {
    return fw::RefusedReadText(Reading(), PageMachine().Shown(), error);
}
