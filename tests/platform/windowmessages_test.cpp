/*
 * Checks messages between widgets, carried as Qt events with a number and two parameters. Sending
 * runs the receiver at once and returns its result, while posting only queues the message until
 * events are processed. Receivers either override event() or have a MessageHandler attached, and
 * the tests use both.
 */
#include "platform/windowmessages.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

namespace windowmessages_test {

using namespace qdplatform;

namespace {

struct Received
{
    int msg;
    qintptr w, l;
};

class Receiver : public QWidget
{
public:
    std::vector<Received> got;

protected:
    bool event(QEvent *e) override
    {
        // The type has to be checked first, because the static_cast does not check it.
        if (e->type() == WindowMessageEvent::eventType()) {
            auto *m = static_cast<WindowMessageEvent *>(e);
            got.push_back({m->msg, m->wParam, m->lParam});
            // The sum goes back to the sender through the event, so a test can tell that both
            // parameters arrived.
            m->result = m->wParam + m->lParam;
            return true;
        }
        return QWidget::event(e);
    }
};

} // namespace

TEST(WindowMessages, ProgramRange)
{
    EXPECT_EQ(WM_QD_FIRST, 33168);
    EXPECT_EQ(WM_QD_LAST, 33244);
    // With WM_APP at 32768 this is 33232, the bare number used further down.
    EXPECT_EQ(qdmsg::Fortschritt, WM_APP + 464);
}

TEST(WindowMessages, SentAtOncePostedAfterHandler)
{
    Receiver a, b;
    bool deliveredDuringHandler = true;
    // A's handler posts to B: B must not see it until the handler has returned.
    MessageHandler *h = new MessageHandler(&a, [&](int msg, qintptr w, qintptr) -> qintptr {
        postMessage(&b, msg + 1, w, 7);
        // Records the state inside the handler, since after sendMessage it could no longer be told
        // when the message came.
        deliveredDuringHandler = !b.got.empty();
        return 99;
    });
    (void)h;
    EXPECT_EQ(sendMessage(&a, qdmsg::Fortschritt, 1), 99);
    EXPECT_FALSE(deliveredDuringHandler);
    EXPECT_TRUE(b.got.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(b.got.size(), 1u);
    EXPECT_EQ(b.got[0].msg, qdmsg::Fortschritt + 1);
    EXPECT_EQ(b.got[0].w, 1);
    EXPECT_EQ(b.got[0].l, 7);

    // A sent message is handled before sendMessage returns, with the receiver's result.
    EXPECT_EQ(sendMessage(&b, 33240, 2, 3), 5);
    ASSERT_EQ(b.got.size(), 2u);
}

TEST(WindowMessages, ToAllTopLevelWindows)
{
    Receiver a, b;
    // Has a parent and so is no top-level window; a and b must each count one message.
    QWidget child(&a);
    sendMessageToAll(33232, 3, 0);
    EXPECT_EQ(a.got.size(), 1u);
    EXPECT_EQ(b.got.size(), 1u);
    postMessageToAll(33232, 1, 0);
    // Still one: the posted message waits for processEvents.
    EXPECT_EQ(a.got.size(), 1u);
    QCoreApplication::processEvents();
    EXPECT_EQ(a.got.size(), 2u);
    EXPECT_EQ(b.got.size(), 2u);
}

TEST(WindowMessages, PostedTextTravelsWithTheMessage)
{
    QWidget w;
    QStringList texts;
    new MessageHandler(&w, [&](int, qintptr, qintptr l) -> qintptr {
        // No length is passed, so the text behind l must end in a null character; the handler
        // takes its own copy.
        texts << QString::fromUtf16(reinterpret_cast<const char16_t *>(l));
        return 0;
    });
    {
        QString s = QStringLiteral("Indexaufbau Datei: QDLABELS ");
        postMessage(&w, qdmsg::Fortschritt, 1, s);
        s.fill(QLatin1Char('x')); // the sender's buffer changes and goes away
    }
    // fromRawData wraps the literal without copying it, so this covers a string that does not own
    // its characters.
    postMessage(&w, qdmsg::Fortschritt, 1,
                QString::fromRawData(reinterpret_cast<const QChar *>(u"roh"), 3));
    QCoreApplication::processEvents();
    EXPECT_EQ(texts,
              (QStringList{QStringLiteral("Indexaufbau Datei: QDLABELS "), QStringLiteral("roh")}));
}

} // namespace windowmessages_test
