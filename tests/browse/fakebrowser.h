#pragma once
// A driver of the page browser over keys made by a function (index i -> key, reference i + 1),
// with deleted and unreadable records, counted calls and a simulated ISAM read lock; and a row
// engine that builds "text of key" rows and may filter.
#include "browse/KBrowser.h"

#include <QStringList>
#include <functional>
#include <set>
#include <vector>

namespace browsetest {

class FakeTreiber : public KBrowserTreiber
{
public:
    FakeTreiber(int anzahl, std::function<QString(int)> key) : n(anzahl), keyAt(std::move(key)) {}
    explicit FakeTreiber(const QStringList &keys)
        : n(int(keys.size())), keyAt([keys](int i) { return keys[i]; })
    {
    }

    int n;
    std::function<QString(int)> keyAt;
    std::set<int> geloescht; // references
    std::set<int> unlesbar;  // references that a read refuses (ISAM: lock conflict)
    bool isam = false;
    bool net = false;

    int nextCalls = 0, prevCalls = 0, findCalls = 0, reads = 0;
    std::vector<QString> sperrLog; // "lock", "unlock", "sleep 50"
    bool gesperrt = false;
    uint16_t retries = 30;
    LockAntwort antwort;
    int32_t delay = 30;
    // The retry count and delay in force while a record was read.
    uint16_t retriesBeimLesen = 0;
    int32_t delayBeimLesen = 0;
    LockAntwort antwortBeimLesen;

    int calls() const { return nextCalls + prevCalls + findCalls + reads; }

    bool trNextKey(int, int &Ref, QString &KS) override
    {
        ++nextCalls;
        return nimm(oberhalb(KS, Ref), 1, Ref, KS);
    }
    bool trPrevKey(int, int &Ref, QString &KS) override
    {
        ++prevCalls;
        return nimm(unterhalb(KS, Ref) - 1, -1, Ref, KS);
    }
    bool trFindKeyAndRef(int, int &Ref, QString &KS, int NFSD) override
    {
        ++findCalls;
        const int i = unterhalb(KS, Ref);
        if (i < n && keyAt(i) == KS && i + 1 == Ref && !geloescht.count(Ref))
            return true;
        if (NFSD > 0)
            return nimm(oberhalb(KS, Ref), 1, Ref, KS);
        if (NFSD < 0)
            return nimm(i - 1, -1, Ref, KS);
        return false;
    }
    bool trFindByRef(int Ref) override
    {
        ++reads;
        return Ref >= 1 && Ref <= n && !geloescht.count(Ref) && !unlesbar.count(Ref);
    }
    int trUsedKeys(int) override { return n - int(geloescht.size()); }
    bool hatIsam() const override { return isam; }
    bool hatSqLite() const override { return !isam; }

    bool isamIsNet() const override { return net; }
    int isamGetLockRetries(uint16_t &a, LockAntwort &f) override
    {
        a = retries;
        f = antwort;
        return 0;
    }
    int isamSetLockRetries(uint16_t a, LockAntwort f) override
    {
        retries = a;
        antwort = std::move(f);
        return 0;
    }
    int32_t isamLockDelay() const override { return delay; }
    void setIsamLockDelay(int32_t ms) override { delay = ms; }
    int isamGetRecByRefNr(int32_t ref) override
    {
        ++reads;
        retriesBeimLesen = retries;
        delayBeimLesen = delay;
        antwortBeimLesen = antwort;
        if (unlesbar.count(ref))
            return KBrGesperrt;
        return ref >= 1 && ref <= n && !geloescht.count(ref) ? KBrOk : KBrNichts;
    }
    int isamReadLockFileBlock() override
    {
        sperrLog.push_back(QStringLiteral("lock"));
        gesperrt = true;
        return 0;
    }
    int isamUnLockFileBlock() override
    {
        sperrLog.push_back(QStringLiteral("unlock"));
        gesperrt = false;
        return 0;
    }
    bool isamFileBlockLocked() override { return gesperrt; }
    void isamDelay(int ms) override { sperrLog.push_back(QStringLiteral("sleep %1").arg(ms)); }

private:
    static int vergleiche(const QString &k1, int r1, const QString &k2, int r2)
    {
        const int c = k1.compare(k2);
        if (c != 0)
            return c;
        return r1 < r2 ? -1 : (r1 > r2 ? 1 : 0);
    }
    // The first index whose pair is not below (key, ref).
    int unterhalb(const QString &key, int ref) const
    {
        int lo = 0, hi = n;
        while (lo < hi) {
            const int m = (lo + hi) / 2;
            if (vergleiche(keyAt(m), m + 1, key, ref) < 0)
                lo = m + 1;
            else
                hi = m;
        }
        return lo;
    }
    // The first index whose pair is above (key, ref).
    int oberhalb(const QString &key, int ref) const
    {
        int lo = 0, hi = n;
        while (lo < hi) {
            const int m = (lo + hi) / 2;
            if (vergleiche(keyAt(m), m + 1, key, ref) <= 0)
                lo = m + 1;
            else
                hi = m;
        }
        return lo;
    }
    bool nimm(int i, int richtung, int &Ref, QString &KS) const
    {
        while (i >= 0 && i < n && geloescht.count(i + 1))
            i += richtung;
        if (i < 0 || i >= n)
            return false;
        Ref = i + 1;
        KS = keyAt(i);
        return true;
    }
};

class FakeOwner : public TKBrowserOwner
{
public:
    std::function<bool(const RowRec &)> filter; // none: no filter event
    QString praefix = QStringLiteral("Text ");
    int builds = 0;
    int filterCalls = 0;

    void OnBuildRow(RowRec &RR) override
    {
        ++builds;
        RR.Row = praefix + RR.IKS;
    }
    bool hatOnPerformFilter() const override { return bool(filter); }
    void OnPerformFilter(RowRec &RR, bool &UseIt) override
    {
        ++filterCalls;
        UseIt = filter(RR);
    }
};

// Keys "K01", "K02", ... (three digits from 100 keys on; references 1, 2, ...).
inline QStringList kKeys(int n)
{
    QStringList l;
    for (int i = 1; i <= n; ++i)
        l << QStringLiteral("K%1").arg(i, n >= 100 ? 3 : 2, 10, QLatin1Char('0'));
    return l;
}

// The keys of the screen's filled rows, in row order.
inline QStringList schirm(const TKBrowser &b)
{
    QStringList l;
    for (int i = 1; i <= b.NrOfDSRows(); ++i)
        if (b.Zeile(i).Ref != 0)
            l << b.Zeile(i).IKS;
    return l;
}

inline QStringList texte(const TKBrowser &b)
{
    QStringList l;
    for (int i = 1; i <= b.NrOfDSRows(); ++i)
        l << b.Zeile(i).Row;
    return l;
}

} // namespace browsetest
