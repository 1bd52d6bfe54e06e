#pragma once
// Accessors of the stored fields of project-family rows. A row object (TdbProjectBase) derives
// from TProjectFelder and hands it the working copy of its record; each accessor looks at the
// row kind, reads or writes its bytes and answers 0, false or an empty text for kinds it does
// not serve.
#include "projects/ProjectRecords.h"

#include <QString>
#include <cstdint>

class TProjectFelder
{
public:
    virtual ~TProjectFelder() = default;

protected:
    // Row kind of the object.
    virtual enumProject feldTyp() const = 0;
    // Working copy (neuRec buffer) of the kind's record; nullptr for kinds without a record.
    virtual uint8_t *feldRec() = 0;
    virtual const uint8_t *feldRec() const = 0;
    // The current logbook project, for the accessors through which an evaluation row answers
    // with its project's value; nullptr when there is none.
    virtual const TProjectFelder *aktLogbuchProject() const = 0;
};
