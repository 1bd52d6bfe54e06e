// Relations and automatic keys: the declaration checks, the refused double links, the graph
// queries and the checks of link values against the master table.
#include "drivertest.h"

#include "base/IFDKey.h"
#include "isam/IFDRelations.h"
#include "isam/IsamStatus.h"

namespace ifdrelations_test {

using namespace qdisam;
using namespace isamtest;

namespace {

// Copying four bytes instead of casting the pointer keeps the read independent of the alignment of
// the offset. The value is in the byte order of the machine, just as field() writes it into the
// work buffer.
int32_t fieldAt(const void *record, int offset)
{
    int32_t v = 0;
    std::memcpy(&v, static_cast<const char *>(record) + offset, 4);
    return v;
}

// Records of 30 bytes: the automatic number at 4, link fields at 8, 12, 16 and 20, data from 24.
QByteArray relationKeys(const void *record, uint16_t keyNr)
{
    const auto *r = static_cast<const char *>(record);
    // An encoded number takes five bytes, which gives the lengths set in table(): 5 for key 1, 7
    // for keys 2 and 3 with their two letters, 5 for key 4 and 7 for key 5. Keys 2 and 3 differ
    // only in whether the number stands last or first. Key 5 is the one that starts with a link
    // field, the one at 8, so it can serve as a derived key for it.
    switch (keyNr) {
    case 1:
        return IFDLongToKey(fieldAt(record, 4));
    case 2:
        return "AB" + IFDLongToKey(fieldAt(record, 4));
    case 3:
        return IFDLongToKey(fieldAt(record, 4)) + "AB";
    case 4:
        return QByteArray(r + 24, 5);
    default:
        return IFDLongToKey(fieldAt(record, 8)) + QByteArray(r + 24, 2);
    }
}

class RelationTest : public DriverTest
{
protected:
    // Declares one more table with the five keys of relationKeys. The driver sits behind its own
    // pointer in drivers, so the returned reference stays good when a later call makes the vector
    // grow.
    DriverVar &table(const QByteArray &name)
    {
        drivers.push_back(std::make_unique<DriverVar>());
        DriverVar &v = *drivers.back();
        EXPECT_TRUE(v->Init(v.ptr(), name,
                            QFile::encodeName(path(QString::fromLatin1(name).toLower())), false,
                            false, false, true, 30, 5, nullptr, 30, relationKeys, 32));
        const uint8_t lengths[] = {5, 7, 7, 5, 7};
        for (int k = 0; k < 5; ++k) {
            v->KeyDescr[k].Initialized = true;
            v->KeyDescr[k].KeyLen = lengths[k];
            // The index runs from 0 while key numbers run from 1, so keys 4 and 5 are the ones
            // that allow duplicates. The checks on a master key need both sorts.
            v->KeyDescr[k].AllowDupKey = k >= 3;
        }
        return v;
    }

    // Yields a reference into the work buffer, not a copy. Link fields and automatic numbers are
    // declared by their address, so tests compare &field(v, 8) with what a descriptor holds.
    static int32_t &field(DriverVar &v, int offset)
    {
        return *reinterpret_cast<int32_t *>(v->WorkBuffer + offset);
    }

    // Declares a relation and answers the first error code (0 when it was accepted).
    int32_t relate(DriverVar &dep, IFDriverPtr master, int linkOffset, uint16_t derivedKeyNr = 0,
                   bool automatic = true, uint16_t autoKeyNr = 1)
    {
        // Cleared before each declaration, since otherwise the first error on the stack could be
        // one left by an earlier refused call and the expected code would be compared with the
        // wrong entry.
        stack.InitErrorEnv();
        dep->SetRelationDriverPrim(master, autoKeyNr, field(dep, linkOffset), derivedKeyNr,
                                   automatic);
        return stack.GetFirstError();
    }

    // Walks the chain of descriptors the table owns as a dependent. Tests use the count to see
    // that a refused declaration leaves nothing in the list.
    static int descriptors(DriverVar &v)
    {
        int n = 0;
        for (RelationDescr *r = v->RelationListPtr.get(); r; r = r->NextRelationDsc.get())
            ++n;
        return n;
    }
};

TEST_F(RelationTest, AutomaticNumberKeyMustEndWithTheNumber)
{
    DriverVar &m = table("MASTER");
    std::memset(m->SaveBuffer, 's', 30);
    std::memset(m->WorkBuffer, 'w', 30);

    // Key 2 is "AB" followed by the number at 4, so the number ends the key and the declaration is
    // accepted. The buffers were filled with different letters beforehand to show which of them
    // survives the test of the key.
    stack.InitErrorEnv();
    m->SetAutoKeyPrim(2, &field(m, 4));
    EXPECT_EQ(stack.GetFirstError(), 0);
    EXPECT_EQ(m->KeyDescr[1].AutoKey, &field(m, 4));
    // The test of the key left the work buffer as the save buffer.
    EXPECT_EQ(QByteArray(reinterpret_cast<char *>(m->WorkBuffer), 30), QByteArray(30, 's'));

    // A variable on the stack, hence an address that is in no buffer of the driver. Key 1 would
    // suit the number field at 4, so in the third row the address alone causes the refusal.
    int32_t outside = 0;
    const struct
    {
        uint16_t keyNr;
        int32_t *field;
        int32_t code;
    } refused[] = {{3, &field(m, 4), ErrAutoFieldNotAtKeyEnd},
                   {6, &field(m, 4), ErrAutoKeyUndefined},
                   {1, &outside, ErrFieldOutsideBuffer},
                   {4, &field(m, 4), ErrAutoFieldNotAtKeyEnd}};
    // Key 3 has two letters after the number, key 6 does not exist among five, and key 4 is cut
    // from the data at 24 and does not contain the field at 4. Each row starts with a clean error
    // stack.
    for (const auto &c : refused) {
        stack.InitErrorEnv();
        m->SetAutoKeyPrim(c.keyNr, c.field);
        EXPECT_EQ(stack.GetFirstError(), c.code) << c.keyNr;
        EXPECT_EQ(IFDErrorClass, 5);
    }
    EXPECT_EQ(m->KeyDescr[2].AutoKey, nullptr);
}

TEST_F(RelationTest, DeclarationChecksInOrder)
{
    DriverVar &m = table("MASTER");
    DriverVar &m2 = table("ZWEITER");
    DriverVar &d = table("DEP");
    IFDriverLow *none = nullptr;

    // A driver is named by the address of its pointer variable, so &none is a valid address whose
    // driver is null. This is told apart from the table naming itself as its master in the next
    // call.
    EXPECT_EQ(relate(d, &none, 8), ErrInvalidDriver);
    EXPECT_EQ(relate(d, d.ptr(), 8), ErrSelfRelation);
    EXPECT_EQ(relate(d, m.ptr(), 8, 0, true, 6), ErrMasterKeyUndefined);
    EXPECT_EQ(relate(d, m.ptr(), 8, 0, true, 4), ErrMasterKeyAllowsDups);
    // With the delete check on, the master has to look for dependents through a derived key, so a
    // relation declared with derived key 0 is refused. The flag is taken back so that the next
    // calls reach the later checks.
    m->CheckDepExOnDelete = true;
    EXPECT_EQ(relate(d, m.ptr(), 8, 0), ErrNoDerivedKeyNr);
    m->CheckDepExOnDelete = false;
    EXPECT_EQ(relate(d, m.ptr(), 8, 4), ErrLinkFieldNotAtKeyStart);
    EXPECT_EQ(relate(d, m.ptr(), 12, 5),
              ErrLinkFieldNotAtKeyStart); // key 5 begins with the field at 8
    // Keys 2 and 3 are unique and so pass the check for duplicates, but their two extra letters
    // mean that a bare link number can't be looked up in them. Only key 1 is the number and
    // nothing else.
    EXPECT_EQ(relate(d, m.ptr(), 8, 0, true, 2), ErrMasterKeyNotNumber);
    EXPECT_EQ(relate(d, m.ptr(), 8, 0, true, 3), ErrMasterKeyNotNumber);
    EXPECT_EQ(descriptors(d), 0);

    ASSERT_EQ(relate(d, m.ptr(), 8, 5), 0);
    ASSERT_EQ(descriptors(d), 1);
    const RelationDescr *r = d->FindRelationDescrInList(m.ptr());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->RelationAutoKeyNr, 1);
    EXPECT_EQ(r->DerivedKey, &field(d, 8));
    EXPECT_EQ(r->DerivedKeyNr, 5);
    EXPECT_EQ(r->SecondaryLink, nullptr);
    EXPECT_TRUE(r->AutomaticLink);
    EXPECT_EQ(r->LinkOptionByte, 0);

    EXPECT_EQ(relate(d, m.ptr(), 12), ErrRelationExists);
    // The link field at 8 already serves MASTER, and one field can't name records of two masters.
    EXPECT_EQ(relate(d, m2.ptr(), 8), ErrLinkFieldTaken);
    // The same link field and key gave ErrLinkFieldNotAtKeyStart above. Now that key 5 belongs to
    // the relation with MASTER, the test for a key already in use answers first.
    EXPECT_EQ(relate(d, m2.ptr(), 12, 5), ErrDerivedKeyTaken);
    ErrorEntry e;
    stack.GetErrorEntry(1, e);
    EXPECT_EQ(e.SubNr, 9);
    EXPECT_EQ(e.ErrorDriverPtr, d.ptr());
    EXPECT_EQ(descriptors(d), 1);
    int32_t outside = 0;
    stack.InitErrorEnv();
    // Called directly because relate() can only pass fields inside the work buffer. It leaves
    // derived key 0 and the automatic flag off, so nothing but the address is at fault.
    d->SetRelationDriverPrim(m2.ptr(), 1, outside, 0, false);
    EXPECT_EQ(stack.GetFirstError(), ErrFieldOutsideBuffer);
    EXPECT_EQ(relate(d, m2.ptr(), 12), 0);
    EXPECT_EQ(descriptors(d), 2);
}

TEST_F(RelationTest, DriverReachedTwiceThroughAutomaticLinksIsRefused)
{
    DriverVar &a = table("A");
    DriverVar &b = table("B");
    DriverVar &c = table("C");
    DriverVar &dd = table("D");

    // A to B and back.
    ASSERT_EQ(relate(a, b.ptr(), 8), 0);
    // Following links from A would lead to B and back to A. The refused declaration must leave B
    // without a descriptor and A's own relation untouched.
    EXPECT_EQ(relate(b, a.ptr(), 8), ErrDoubleAutoLink);
    ErrorEntry e;
    stack.GetErrorEntry(1, e);
    EXPECT_EQ(e.SubNr, 13);
    EXPECT_EQ(descriptors(b), 0);
    EXPECT_EQ(descriptors(a), 1);
    // Links that are not automatic are not checked.
    EXPECT_EQ(relate(b, a.ptr(), 8, 0, false), 0);
    // The cut looks only for automatic links, finds none from B to A and answers null. The
    // relation itself is then removed, so that only A to B is left for the diamond.
    ASSERT_TRUE(b->CutAutoRelationPrim(a.ptr()) == nullptr);
    b->RemoveRelationDriverPrim(a.ptr());

    // The diamond A to B and C, both to D.
    ASSERT_EQ(relate(a, c.ptr(), 12), 0);
    ASSERT_EQ(relate(b, dd.ptr(), 8), 0);
    // C alone would reach D just once. The double path shows only from A, through B and through C,
    // so the check has to take in the drivers that lead to C as well as those below it.
    EXPECT_EQ(relate(c, dd.ptr(), 8), ErrDoubleAutoLink);
    EXPECT_EQ(c->FindRelationDescrInList(dd.ptr()), nullptr);
    EXPECT_EQ(relate(c, dd.ptr(), 8, 0, false), 0);

    // Queries over the graph.
    EXPECT_TRUE(a->IsRelatedPrim(dd.ptr()));
    // The link from C to D is not automatic and still counts here. The direction matters too: the
    // next query, from D back to A, is false.
    EXPECT_TRUE(c->IsRelatedPrim(dd.ptr()));
    EXPECT_FALSE(dd->IsRelatedPrim(a.ptr()));
    EXPECT_TRUE(dd->DriverIsRelationDriver());
    EXPECT_FALSE(a->DriverIsRelationDriver());
    EXPECT_EQ(dd->GetNextDependentDriverPrim(nullptr), b.ptr());
    EXPECT_EQ(dd->GetNextDependentDriverPrim(b.ptr()), c.ptr());
    EXPECT_EQ(dd->GetNextDependentDriverPrim(c.ptr()), nullptr);
    // Both relations to D were declared with derived key 0, so the answer for D is false. A has no
    // dependents and therefore nothing that could lack a key, which gives true.
    EXPECT_FALSE(dd->DerivedKeyExForAllDep());
    EXPECT_TRUE(a->DerivedKeyExForAllDep());
    // Looks only at the table's own descriptors: C is a direct master of A, whereas D is reached
    // through others. IsRelatedPrim above answers true for that same pair.
    EXPECT_TRUE(a->CheckRelationDriverInList(c.ptr()));
    EXPECT_FALSE(a->CheckRelationDriverInList(dd.ptr()));

    // The first automatic link to D, depth first from A, is B's.
    EXPECT_EQ(a->CutAutoRelationPrim(dd.ptr()), b.ptr());
    // The cut clears the automatic flag and keeps the descriptor. A second cut finds nothing,
    // because the remaining way to D runs over C, whose link was declared without the flag.
    EXPECT_FALSE(b->FindRelationDescrInList(dd.ptr())->AutomaticLink);
    EXPECT_EQ(a->CutAutoRelationPrim(dd.ptr()), nullptr);

    // A master with dependents stays; removing a relation that does not exist is refused.
    stack.InitErrorEnv();
    EXPECT_FALSE(dd->Destroy());
    EXPECT_EQ(stack.GetFirstError(), ErrDriverIsRelated);
    stack.InitErrorEnv();
    // D is related to A only through B and C, and removal works on the table's own list, so this
    // is refused as a missing relation.
    a->RemoveRelationDriverPrim(dd.ptr());
    EXPECT_EQ(stack.GetFirstError(), ErrNoRelationDescr);
    stack.InitErrorEnv();
    EXPECT_EQ(a->CheckAndFindRelationDescrInList(dd.ptr()), nullptr);
    EXPECT_EQ(stack.GetFirstError(), ErrNoRelationDescr);
    // Both dependents have to give up their relation before D can be destroyed.
    b->RemoveRelationDriverPrim(dd.ptr());
    c->RemoveRelationDriverPrim(dd.ptr());
    stack.InitErrorEnv();
    EXPECT_TRUE(dd->Destroy());
    // A dependent takes its descriptors with it.
    EXPECT_TRUE(a->Destroy());
    EXPECT_FALSE(b->DriverIsRelationDriver());
}

TEST_F(RelationTest, LinksAreCheckedAgainstTheMasterTable)
{
    DriverVar &m = table("MASTER");
    DriverVar &d = table("DEP");
    ASSERT_EQ(relate(d, m.ptr(), 8, 5), 0);
    // A master without a current record: even a link whose key matches its buffer is not ok.
    std::memset(m->WorkBuffer, 0, 30);
    // The zeroed buffer gives key 1 for number 0, which equals the link. The answer is still
    // false, because the buffer doesn't come from a record that was read or added.
    field(d, 8) = 0;
    EXPECT_EQ(m->BuildKey(m->WorkBuffer, 1), IFDLongToKey(0));
    EXPECT_FALSE(d->CheckLinkOkPrim(m.ptr(), false));
    ASSERT_TRUE(m->CreateFilePrim());
    ASSERT_TRUE(m->OpenIFD(false));
    for (int32_t number : {7, 9}) {
        // The record is filled with letters, then its first four bytes are set to zero, which
        // marks it as live, and the number goes in at 4. The low-level calls add the record and
        // its key separately, and key 1 is the only one the link check needs.
        std::memset(m->WorkBuffer, 'x', 30);
        std::memset(m->WorkBuffer, 0, 4);
        field(m, 4) = number;
        ASSERT_EQ(m->biAddRec(), 0);
        ASSERT_EQ(m->hbiAddKey(1), 0);
    }
    // The master is closed here, so the checks below can find 7 and 9 only by opening it again
    // themselves.
    ASSERT_TRUE(m->CloseFilePrim(nullptr));
    ASSERT_TRUE(d->CreateFilePrim());
    bool asked = false;
    m->FuncYesNoRequest = [&asked](const QByteArray &, IFDUserMsgType) {
        asked = true;
        return true;
    };

    const struct
    {
        int32_t link;
        bool ok;
    } cases[] = {{7, true}, {9, true}, {0, true}, {8, false}};
    // Link 0 means no link and passes although no record has that number. Link 8 lies between the
    // two stored numbers and is refused, so a neighbouring key is not taken for a match.
    for (const auto &c : cases) {
        field(d, 8) = c.link;
        stack.InitErrorEnv();
        EXPECT_EQ(d->CheckRelationKeyExistance(), c.ok) << c.link;
        if (!c.ok) {
            ErrorEntry e;
            stack.GetErrorEntry(1, e);
            EXPECT_EQ(e.Error, ErrMasterMissing);
            EXPECT_EQ(e.SubNr, 2);
            // The error is charged to the master in which the number was looked up, not to the
            // dependent on which the check was called.
            EXPECT_EQ(e.ErrorDriverPtr, m.ptr());
            EXPECT_EQ(IFDErrorClass, 1);
        } else {
            EXPECT_EQ(IFDErrorClass, 0);
            EXPECT_NE(d->FileBlockPtr, nullptr);
        }
    }
    EXPECT_FALSE(asked);
    EXPECT_TRUE(static_cast<bool>(m->FuncYesNoRequest));

    // The link names the master's current record: the last one added, then the one read.
    field(d, 8) = 9;
    // The lookups in the loop, the last one for 8, did not move the master off the record with
    // number 9.
    EXPECT_TRUE(d->CheckLinkOkPrim(m.ptr(), false));
    field(d, 8) = 7;
    EXPECT_FALSE(d->CheckLinkOkPrim(m.ptr(), false));
    // Slot 1 holds the record with number 7, which was added first. Reading it makes the unchanged
    // link valid.
    ASSERT_EQ(m->hbiGetRec(1), 0);
    EXPECT_TRUE(d->CheckLinkOkPrim(m.ptr(), false));
    EXPECT_FALSE(d->CheckLinkOkPrim(m.ptr(), true)); // no second link declared
}

} // namespace

} // namespace ifdrelations_test
