/*
 * Passes the engine-wide calls on to the ISAM engine and then turns its error class and error
 * stack into one status word. Tables are kept in a map keyed by the engine's driver identity, so a
 * driver found by name leads back to its wrapper. The object's own error stack is the engine's
 * from construction to destruction.
 */
#include "isam/IsamTabellen.h"

#include "isam/IFDEngineStart.h"
#include "isam/IsamFile.h"

#include <QFile>

namespace qdisam {

IsamTabellenMotor::IsamTabellenMotor() : stapelVar_(&stapel_), vorherStapel_(IFDDebugStack)
{
    IFDDebugStack = &stapelVar_;
}

IsamTabellenMotor::~IsamTabellenMotor()
{
    // Tables close while this object's error stack is still installed, so errors raised here land
    // in a live stack.
    for (auto &[adresse, tabelle] : tabellen_)
        tabelle->schliesse();
    tabellen_.clear();
    // A stack installed by someone else since then stays in place.
    if (IFDDebugStack == &stapelVar_)
        IFDDebugStack = vorherStapel_;
}

void IsamTabellenMotor::statusVomMotor()
{
    if (IFDErrorClass == 0) {
        status_ = 0;
        return;
    }
    const DebugStack *s = activeDebugStack();
    const int k = s ? s->GetMaxErrorIndex() : 0;
    // The index counts from 1, with 0 for none: 3 reads ErrorStack[2], and if that entry's code is
    // 0 the error class stands in.
    status_ = k > 0 && s->ErrorStack[k - 1].Error != 0 ? s->ErrorStack[k - 1].Error : IFDErrorClass;
}

void IsamTabellenMotor::IFDInitIsam(int mode, int pageBuffers, int openFiles)
{
    qdisam::IFDInitIsam(uint8_t(mode), pageBuffers, uint16_t(openFiles));
    statusVomMotor();
}

bool IsamTabellenMotor::IFDExitIsam(QByteArray &name)
{
    qdisam::IFDExitIsam(name);
    statusVomMotor();
    return IFDErrorClass == 0;
}

bool IsamTabellenMotor::IFDIsamInitialized() const
{
    return qdisam::IFDIsamInitialized();
}

void IsamTabellenMotor::setErrorFileName(const QString &name)
{
    stapel_.SetErrorFileName(QFile::encodeName(name));
}

void IsamTabellenMotor::IFDSetUserRequestProc(qddata::IFDUserRequestProc proc)
{
    if (!proc) {
        qdisam::IFDSetUserRequestProc([](const QByteArray &, IFDUserMsgType) { return false; });
        return;
    }
    // The kind is converted by number, so both enums must keep the same order.
    qdisam::IFDSetUserRequestProc(
        [proc = std::move(proc)](const QByteArray &name, IFDUserMsgType kind) {
            return proc(name, qddata::IFDUserMsgType(kind));
        });
}

int32_t IsamTabellenMotor::IFDbiStatus() const
{
    return IsamErrorNr;
}

qddata::IsamDriverInterface *IsamTabellenMotor::IFDGetDriverByName(const QByteArray &name)
{
    const IFDriverPtr p = qdisam::IFDGetDriverByName(name);
    statusVomMotor();
    // A driver missing from the map gives nullptr, whatever the status says.
    const auto it = tabellen_.find(p);
    return it == tabellen_.end() ? nullptr : it->second.get();
}

void registerEngineFactory()
{
    qddata::setIsamEngineFactory([] { return std::make_unique<IsamTabellenMotor>(); });
}

} // namespace qdisam
