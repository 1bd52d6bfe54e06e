#pragma once
// A station process of the net-mode tests (helpers/isam_station), driven line by line.
#include <QProcess>
#include <QString>

namespace isamtest {

class Station
{
public:
    Station()
    {
        proc_.setProgram(QStringLiteral(QD_ISAM_STATION));
        proc_.start();
        proc_.waitForStarted(10000);
    }
    ~Station()
    {
        proc_.closeWriteChannel();
        if (!proc_.waitForFinished(10000))
            proc_.kill();
    }
    Station(const Station &) = delete;
    Station &operator=(const Station &) = delete;

    // Sends one command and answers the station's reply line.
    QString operator()(const QString &command)
    {
        proc_.write(command.toLatin1() + '\n');
        proc_.waitForBytesWritten(10000);
        while (!proc_.canReadLine()) {
            if (!proc_.waitForReadyRead(30000))
                return QStringLiteral("no answer");
        }
        return QString::fromLatin1(proc_.readLine()).trimmed();
    }

private:
    QProcess proc_;
};

} // namespace isamtest
