#pragma once
// Installs what the lower folders reach through their seams and that lives in higher ones:
// the dialog windows of ui and the printer choice of the print service. The program calls it
// once its QApplication exists; so does every test main.
void installiereUntereDienste();
