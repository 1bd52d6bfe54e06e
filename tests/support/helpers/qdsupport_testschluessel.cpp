// qdsupport with the tests' public key (hex in QD_TEST_UPDATE_KEY) and without message boxes:
// the window writes every message to standard error as well.
#include "support/SupportHauptWin.h"
#include "support/SupportMain.h"
#include "web/UpdateFkt.h"

#include <QByteArray>
#include <cstdlib>

int main(int argc, char **argv)
{
    const QByteArray schluessel = QByteArray::fromHex(qgetenv("QD_TEST_UPDATE_KEY"));
    TUpdateFkt::oeffentlicherSchluessel().set([schluessel] { return schluessel; });
    Tschauptwin::meldung().set([](const QString &, const QString &) {});
    return qdsupportMain(argc, argv);
}
