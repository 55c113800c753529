// tarvo in a web page: the same program on the browser's console (the WebAssembly build).
#include "console/browser.h"
#include "sheet/main_sequence.h"

int main() {
    return RunInBrowser(RunTarvo);
}
