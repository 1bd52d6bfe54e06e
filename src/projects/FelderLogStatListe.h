/*
 * Ties the accessor names of each setting to the place of its value in the stored record, so that
 * one row serves each expansion of a list. The QD_LS_ helpers build the descriptor and fix which
 * row kinds read and write the field. A row's value kind and the descriptor's art must agree, as
 * BYTE with Byte or BOOL and BAND with ByteBool. BAND rows pass six arguments and the others four,
 * so an X must accept both. Notes inside the lists have to be block comments, because a line
 * comment would swallow all the continued lines after it.
 */
#pragma once
// Field lists of the statistics switches and the export and web-logbook settings of project
// rows, as X-macro lists: X(value kind, getter, setter, field [, band code, value when the band
// is not counted]). FelderLogStat.inc turns them into the named accessors of TProjectFelder and
// FelderLogStat.cpp into the table that the tests walk. Macros only: this file is read inside
// the class body.
//
// Value kinds: BOOL, BYTE (uint8_t), INT (int32_t), TEXT, CHAR (one 8-bit character as QChar),
// BAND (a switch that also asks the band service whether the band is counted).

// Project rows (kinds 0 and 12) read and write.
#define QD_LS_P(art_, ofs_, breite_)                                                               \
    (qdprojects::FeldDef{.ofsProject = (ofs_),                                                     \
                         .art = qdprojects::FeldArt::art_,                                         \
                         .breite = (breite_),                                                      \
                         .lesen = qdprojects::kProjectArten,                                       \
                         .schreiben = qdprojects::kProjectArten})
// Shorthand for a one-byte switch that belongs to project rows alone. The width is 0 because only
// Text entries in these lists carry one. QD_LS_P_BOOL(4855), for instance, becomes a descriptor
// with ofsProject 4855, art ByteBool and breite 0, with kProjectArten for both lesen and
// schreiben. Neither ofsAuswertung nor ausProject is set, so an evaluation gets no offset of its
// own here and, unlike with QD_LS_STABN, no route to the project's value. Choosing between the two
// helpers therefore decides what an evaluation row can see of a switch, though both compile
// equally well in a BOOL row.
#define QD_LS_P_BOOL(ofs_) QD_LS_P(ByteBool, ofs_, 0)
// Written out in full instead of going through QD_LS_P, which has no parameter for negiert.
// Members left out, such as breite, keep the defaults of FeldDef. The designators must stay in the
// order in which FeldDef declares its members, or the initializer does not compile, so negiert
// comes after schreiben. The outer parentheses matter too: the commas between the braces would
// otherwise split the descriptor into several arguments when an X hands it on to another macro.
// OnlineLognurletzte at offset 14188 uses this form, while its neighbour OnlineLogbearbeiten at
// 14187 is a plain QD_LS_P_BOOL.
#define QD_LS_P_NEG(ofs_)                                                                          \
    (qdprojects::FeldDef{.ofsProject = (ofs_),                                                     \
                         .art = qdprojects::FeldArt::ByteBool,                                     \
                         .lesen = qdprojects::kProjectArten,                                       \
                         .schreiben = qdprojects::kProjectArten,                                   \
                         .negiert = true})
// Project rows read and write; an evaluation reads the current logbook project's value.
#define QD_LS_STABN(ofs_)                                                                          \
    (qdprojects::FeldDef{.ofsProject = (ofs_),                                                     \
                         .art = qdprojects::FeldArt::ByteBool,                                     \
                         .lesen = qdprojects::kProjectArten,                                       \
                         .ausProject = qdprojects::kAuswertungArt,                                 \
                         .schreiben = qdprojects::kProjectArten})
// Project rows and evaluations, each in its own record.
#define QD_LS_PA(art_, ofsP_, ofsA_, breite_)                                                      \
    (qdprojects::FeldDef{.ofsProject = (ofsP_),                                                    \
                         .ofsAuswertung = (ofsA_),                                                 \
                         .art = qdprojects::FeldArt::art_,                                         \
                         .breite = (breite_),                                                      \
                         .lesen = qdprojects::kProjectArten | qdprojects::kAuswertungArt,          \
                         .schreiben = qdprojects::kProjectArten | qdprojects::kAuswertungArt})
// Counterpart of QD_LS_PA for a switch with negiert set, with the art fixed to ByteBool and no
// width. The project offset comes first and the evaluation offset second; both are plain numbers,
// so swapping them compiles and addresses the wrong place in both records. exportft4varasubmode
// passes 14583 and 12114, which become ofsProject and ofsAuswertung. The single negiert flag
// covers both offsets, so the two records must store the switch in the same sense. Both kind sets
// are joined with | in lesen and again in schreiben, since the two masks are separate and a kind
// missing from one is missing for that direction only.
#define QD_LS_PA_NEG(ofsP_, ofsA_)                                                                 \
    (qdprojects::FeldDef{.ofsProject = (ofsP_),                                                    \
                         .ofsAuswertung = (ofsA_),                                                 \
                         .art = qdprojects::FeldArt::ByteBool,                                     \
                         .lesen = qdprojects::kProjectArten | qdprojects::kAuswertungArt,          \
                         .schreiben = qdprojects::kProjectArten | qdprojects::kAuswertungArt,      \
                         .negiert = true})

// Statistics switches, the DXCC statistics setup bytes and its QSL-received text.
#define QD_LS_STAT_FELDER(X)                                                                       \
    /* Bands. stabn: an evaluation answers with its logbook project's value. */                    \
    X(BOOL, stabn2189m, setStabn2189m, QD_LS_STABN(3132))                                          \
    X(BOOL, stabn630m, setStabn630m, QD_LS_STABN(14381))                                           \
    X(BOOL, stabn160m, setStabn160m, QD_LS_STABN(3131))                                            \
    X(BOOL, stabn80m, setStabn80m, QD_LS_STABN(3130))                                              \
    X(BOOL, stabn60m, setStabn60m, QD_LS_STABN(14378))                                             \
    X(BOOL, stabn40m, setStabn40m, QD_LS_STABN(3129))                                              \
    X(BOOL, stabn30m, setStabn30m, QD_LS_STABN(3128))                                              \
    X(BOOL, stabn20m, setStabn20m, QD_LS_STABN(3127))                                              \
    X(BOOL, stabn17m, setStabn17m, QD_LS_STABN(3126))                                              \
    X(BOOL, stabn15m, setStabn15m, QD_LS_STABN(3125))                                              \
    X(BOOL, stabn12m, setStabn12m, QD_LS_STABN(3124))                                              \
    X(BOOL, stabn10m, setStabn10m, QD_LS_STABN(3123))                                              \
    X(BOOL, stabn6m, setStabn6m, QD_LS_STABN(3122))                                                \
    X(BOOL, stabn4m, setStabn4m, QD_LS_STABN(14257))                                               \
    X(BOOL, stabn2m, setStabn2m, QD_LS_STABN(3121))                                                \
    X(BAND, stabn1p25m, setStabn1p25m, QD_LS_STABN(14571), 'y', true)                              \
    X(BOOL, stabn70c_, setStabn70c_, QD_LS_STABN(3120))                                            \
    X(BAND, stabn33c, setStabn33c, QD_LS_STABN(14570), 'x', true)                                  \
    X(BOOL, stabn23c, setStabn23c, QD_LS_STABN(3119))                                              \
    X(BOOL, stabn13c, setStabn13c, QD_LS_STABN(3118))                                              \
    X(BOOL, stabn9c, setStabn9c, QD_LS_STABN(3117))                                                \
    X(BOOL, stabn6c, setStabn6c, QD_LS_STABN(3116))                                                \
    X(BOOL, stabn3c, setStabn3c, QD_LS_STABN(3115))                                                \
    X(BOOL, _stab1p2c, set_stab1p2c, QD_LS_STABN(4879))                                            \
    X(BOOL, stab0p6c, setStab0p6c, QD_LS_STABN(12469))                                             \
    X(BOOL, stabcln2189m, setStabcln2189m, QD_LS_P_BOOL(4856))                                     \
    X(BOOL, stabcln630m, setStabcln630m, QD_LS_P_BOOL(14382))                                      \
    X(BOOL, stabcln160m, setStabcln160m, QD_LS_P_BOOL(4855))                                       \
    X(BOOL, stabcln80m, setStabcln80m, QD_LS_P_BOOL(4854))                                         \
    X(BOOL, stabcln60m, setStabcln60m, QD_LS_P_BOOL(14379))                                        \
    X(BOOL, stabcln40m, setStabcln40m, QD_LS_P_BOOL(4853))                                         \
    X(BOOL, stabcln30m, setStabcln30m, QD_LS_P_BOOL(4852))                                         \
    X(BOOL, stabcln20m, setStabcln20m, QD_LS_P_BOOL(4851))                                         \
    X(BOOL, stabcln17m, setStabcln17m, QD_LS_P_BOOL(4850))                                         \
    X(BOOL, stabcln15m, setStabcln15m, QD_LS_P_BOOL(4849))                                         \
    X(BOOL, stabcln12m, setStabcln12m, QD_LS_P_BOOL(4848))                                         \
    X(BOOL, stabcln10m, setStabcln10m, QD_LS_P_BOOL(4847))                                         \
    X(BOOL, stabcln6m, setStabcln6m, QD_LS_P_BOOL(4846))                                           \
    X(BOOL, stabcln4m, setStabcln4m, QD_LS_P_BOOL(14258))                                          \
    X(BOOL, stabcln2m, setStabcln2m, QD_LS_P_BOOL(4845))                                           \
    X(BAND, stabcln1p25m, setStabcln1p25m, QD_LS_P_BOOL(14569), 'y', true)                         \
    X(BOOL, stabcln70c_, setStabcln70c_, QD_LS_P_BOOL(4844))                                       \
    X(BAND, stabcln33c, setStabcln33c, QD_LS_P_BOOL(14568), 'x', true)                             \
    X(BOOL, stabcln23c, setStabcln23c, QD_LS_P_BOOL(4843))                                         \
    X(BOOL, stabcln13c, setStabcln13c, QD_LS_P_BOOL(4842))                                         \
    X(BOOL, stabcln9c, setStabcln9c, QD_LS_P_BOOL(4841))                                           \
    X(BOOL, stabcln6c, setStabcln6c, QD_LS_P_BOOL(4840))                                           \
    X(BOOL, stabcln3c, setStabcln3c, QD_LS_P_BOOL(4839))                                           \
    X(BOOL, stabcl1p2c, setStabcl1p2c, QD_LS_P_BOOL(4880))                                         \
    X(BOOL, statalle2189m, setStatalle2189m, QD_LS_P_BOOL(10908))                                  \
    X(BOOL, statalle630m, setStatalle630m, QD_LS_P_BOOL(14383))                                    \
    X(BOOL, statalle160m, setStatalle160m, QD_LS_P_BOOL(10907))                                    \
    X(BOOL, statalle80m, setStatalle80m, QD_LS_P_BOOL(10906))                                      \
    X(BOOL, statalle60m, setStatalle60m, QD_LS_P_BOOL(14380))                                      \
    X(BOOL, statalle40m, setStatalle40m, QD_LS_P_BOOL(10905))                                      \
    X(BOOL, statalle30m, setStatalle30m, QD_LS_P_BOOL(10904))                                      \
    X(BOOL, statalle20m, setStatalle20m, QD_LS_P_BOOL(10903))                                      \
    X(BOOL, statalle17m, setStatalle17m, QD_LS_P_BOOL(10902))                                      \
    X(BOOL, statalle15m, setStatalle15m, QD_LS_P_BOOL(10901))                                      \
    X(BOOL, statalle12m, setStatalle12m, QD_LS_P_BOOL(10900))                                      \
    X(BOOL, statalle10m, setStatalle10m, QD_LS_P_BOOL(10899))                                      \
    X(BOOL, statalle6m, setStatalle6m, QD_LS_P_BOOL(10898))                                        \
    X(BOOL, statalle4m, setStatalle4m, QD_LS_P_BOOL(14256))                                        \
    X(BOOL, statalle2m, setStatalle2m, QD_LS_P_BOOL(10897))                                        \
    X(BAND, statalle1p25m, setStatalle1p25m, QD_LS_P_BOOL(14573), 'y', false)                      \
    X(BOOL, statalle70c_, setStatalle70c_, QD_LS_P_BOOL(10896))                                    \
    X(BAND, statalle33c, setStatalle33c, QD_LS_P_BOOL(14572), 'x', false)                          \
    X(BOOL, statalle23c, setStatalle23c, QD_LS_P_BOOL(10895))                                      \
    X(BOOL, statalle13c, setStatalle13c, QD_LS_P_BOOL(10894))                                      \
    X(BOOL, statalle9c, setStatalle9c, QD_LS_P_BOOL(10893))                                        \
    X(BOOL, statalle6c, setStatalle6c, QD_LS_P_BOOL(10892))                                        \
    X(BOOL, statalle3c, setStatalle3c, QD_LS_P_BOOL(10891))                                        \
    X(BOOL, _statalle1_2c, set_Statalle1_2c, QD_LS_P_BOOL(10890))                                  \
    X(BOOL, statalle0_6c, setStatalle0_6c, QD_LS_P_BOOL(12470))                                    \
    X(BOOL, statallebaender, setStatalleBaender, QD_LS_P_BOOL(10909))                              \
    /* Modes. */                                                                                   \
    X(BOOL, stabncw, setStabncw, QD_LS_STABN(3133))                                                \
    X(BOOL, stabnssb, setStabnssb, QD_LS_STABN(3134))                                              \
    X(BOOL, stabnam, setStabnam, QD_LS_STABN(3135))                                                \
    X(BOOL, stabnfm, setStabnfm, QD_LS_STABN(3136))                                                \
    X(BOOL, stabnrtty, setStabnrtty, QD_LS_STABN(3137))                                            \
    X(BOOL, stabnamtor, setStabnamtor, QD_LS_STABN(3138))                                          \
    X(BOOL, stabnpactor, setStabnpactor, QD_LS_STABN(3139))                                        \
    X(BOOL, stabnfax, setStabnfax, QD_LS_STABN(3140))                                              \
    X(BOOL, stabnatv, setStabnatv, QD_LS_STABN(3141))                                              \
    X(BOOL, stabnsstv, setStabnsstv, QD_LS_STABN(3142))                                            \
    X(BOOL, stabnsonstige, setStabnsonstige, QD_LS_STABN(3143))                                    \
    X(BOOL, stabnpsk, setStabnpsk, QD_LS_STABN(3144))                                              \
    X(BOOL, stabnpacket, setStabnpacket, QD_LS_STABN(3145))                                        \
    X(BOOL, stabclncw, setStabclncw, QD_LS_P_BOOL(4857))                                           \
    X(BOOL, stabclnssb, setStabclnssb, QD_LS_P_BOOL(4858))                                         \
    X(BOOL, stabclnam, setStabclnam, QD_LS_P_BOOL(4859))                                           \
    X(BOOL, stabclnfm, setStabclnfm, QD_LS_P_BOOL(4860))                                           \
    X(BOOL, stabclnrtty, setStabclnrtty, QD_LS_P_BOOL(4861))                                       \
    X(BOOL, stabclnamtor, setStabclnamtor, QD_LS_P_BOOL(4862))                                     \
    X(BOOL, stabclnpactor, setStabclnpactor, QD_LS_P_BOOL(4863))                                   \
    X(BOOL, stabclnfax, setStabclnfax, QD_LS_P_BOOL(4864))                                         \
    X(BOOL, stabclnatv, setStabclnatv, QD_LS_P_BOOL(4865))                                         \
    X(BOOL, stabclnsstv, setStabclnsstv, QD_LS_P_BOOL(4866))                                       \
    X(BOOL, stabclnsonstige, setStabclnsonstige, QD_LS_P_BOOL(4867))                               \
    X(BOOL, stabclnpsk, setStabclnpsk, QD_LS_P_BOOL(4868))                                         \
    X(BOOL, stabclnpacket, setStabclnpacket, QD_LS_P_BOOL(4869))                                   \
    X(BOOL, statallecw, setStatallecw, QD_LS_P_BOOL(10910))                                        \
    X(BOOL, statallessb, setStatallessb, QD_LS_P_BOOL(10911))                                      \
    X(BOOL, statalleam, setStatalleam, QD_LS_P_BOOL(10912))                                        \
    X(BOOL, statallefm, setStatallefm, QD_LS_P_BOOL(10913))                                        \
    X(BOOL, statallertty, setStatallertty, QD_LS_P_BOOL(10914))                                    \
    X(BOOL, statalleamtor, setStatalleamtor, QD_LS_P_BOOL(10915))                                  \
    X(BOOL, statallepactor, setStatallepactor, QD_LS_P_BOOL(10916))                                \
    X(BOOL, statallefax, setStatallefax, QD_LS_P_BOOL(10917))                                      \
    X(BOOL, statalleatv, setStatalleatv, QD_LS_P_BOOL(10918))                                      \
    X(BOOL, statallesstv, setStatallesstv, QD_LS_P_BOOL(10919))                                    \
    X(BOOL, statallesonstige, setStatallesonstige, QD_LS_P_BOOL(10920))                            \
    X(BOOL, statallepsk, setStatallepsk, QD_LS_P_BOOL(10921))                                      \
    X(BOOL, statallepacket, setStatallepacket, QD_LS_P_BOOL(10922))                                \
    X(BOOL, statallemodi, setStatallemodi, QD_LS_P_BOOL(10924))                                    \
    /* Awards, call signs and user log fields. */                                                  \
    X(BOOL, stabndxcc, setStabndxcc, QD_LS_STABN(4822))                                            \
    X(BOOL, stabncall, setStabncall, QD_LS_STABN(14126))                                           \
    X(BOOL, stabnwae, setStabnwae, QD_LS_STABN(4823))                                              \
    X(BOOL, stabnDOK, setStabnDOK, QD_LS_STABN(4824))                                              \
    X(BOOL, stabniota, setStabniota, QD_LS_STABN(4825))                                            \
    X(BOOL, stabncq, setStabncq, QD_LS_STABN(4826))                                                \
    X(BOOL, stabnstate, setStabnstate, QD_LS_STABN(4827))                                          \
    X(BOOL, stabnloc, setStabnloc, QD_LS_STABN(4828))                                              \
    X(BOOL, stabnspecial, setStabnspecial, QD_LS_STABN(4878))                                      \
    X(BOOL, stabnLDK, setStabnLDK, QD_LS_STABN(10881))                                             \
    X(BOOL, stabnITU, setStabnITU, QD_LS_STABN(10882))                                             \
    X(BOOL, stabnCounty, setStabnCounty, QD_LS_STABN(10883))                                       \
    X(BOOL, stabnLog1, setStabnLog1, QD_LS_STABN(10884))                                           \
    X(BOOL, stabnLog2, setStabnLog2, QD_LS_STABN(10885))                                           \
    X(BOOL, stabnLog3, setStabnLog3, QD_LS_STABN(10886))                                           \
    X(BOOL, stabnLog4, setStabnLog4, QD_LS_STABN(10887))                                           \
    X(BOOL, stabnLog5, setStabnLog5, QD_LS_STABN(10888))                                           \
    X(BOOL, stabnLog6, setStabnLog6, QD_LS_STABN(10889))                                           \
    X(BOOL, stabnLog7, setStabnLog7, QD_LS_STABN(12918))                                           \
    X(BOOL, stabnLog8, setStabnLog8, QD_LS_STABN(12919))                                           \
    X(BOOL, stabnLog9, setStabnLog9, QD_LS_STABN(12920))                                           \
    X(BOOL, stabnLog10, setStabnLog10, QD_LS_STABN(12921))                                         \
    X(BOOL, stabclndxcc, setStabclndxcc, QD_LS_P_BOOL(4870))                                       \
    X(BOOL, stabclncall, setStabclncall, QD_LS_P_BOOL(14127))                                      \
    X(BOOL, stabclnwae, setStabclnwae, QD_LS_P_BOOL(4871))                                         \
    X(BOOL, stabclnDOK, setStabclnDOK, QD_LS_P_BOOL(4872))                                         \
    X(BOOL, stabclniota, setStabclniota, QD_LS_P_BOOL(4873))                                       \
    X(BOOL, stabclncq, setStabclncq, QD_LS_P_BOOL(4874))                                           \
    X(BOOL, stabclnstate, setStabclnstate, QD_LS_P_BOOL(4875))                                     \
    X(BOOL, stabclnloc, setStabclnloc, QD_LS_P_BOOL(4876))                                         \
    X(BOOL, statalledxcc, setStatalledxcc, QD_LS_P_BOOL(10923))                                    \
    X(BOOL, statallewae, setStatallewae, QD_LS_P_BOOL(10933))                                      \
    X(BOOL, statalleDOK, setStatalleDOK, QD_LS_P_BOOL(10925))                                      \
    X(BOOL, statalleiota, setStatalleiota, QD_LS_P_BOOL(10927))                                    \
    X(BOOL, statallecont, setStatallecont, QD_LS_P_BOOL(10928))                                    \
    X(BOOL, statallecq, setStatallecq, QD_LS_P_BOOL(10926))                                        \
    X(BOOL, statallestate, setStatallestate, QD_LS_P_BOOL(10934))                                  \
    X(BOOL, statalleloc, setStatalleloc, QD_LS_P_BOOL(10932))                                      \
    X(BOOL, statallespecial, setStatallespecial, QD_LS_P_BOOL(10931))                              \
    X(BOOL, statalleLDK, setStatalleLDK, QD_LS_P_BOOL(10929))                                      \
    X(BOOL, statalleITU, setStatalleITU, QD_LS_P_BOOL(10930))                                      \
    X(BOOL, statalleCounty, setStatalleCounty, QD_LS_P_BOOL(10935))                                \
    X(BOOL, statalleLog1, setStatalleLog1, QD_LS_P_BOOL(10936))                                    \
    X(BOOL, statalleLog2, setStatalleLog2, QD_LS_P_BOOL(10937))                                    \
    X(BOOL, statalleLog3, setStatalleLog3, QD_LS_P_BOOL(10938))                                    \
    X(BOOL, statalleLog4, setStatalleLog4, QD_LS_P_BOOL(10939))                                    \
    X(BOOL, statalleLog5, setStatalleLog5, QD_LS_P_BOOL(10940))                                    \
    X(BOOL, statalleLog6, setStatalleLog6, QD_LS_P_BOOL(10941))                                    \
    X(BOOL, statalleLog7, setStatalleLog7, QD_LS_P_BOOL(12922))                                    \
    X(BOOL, statalleLog8, setStatalleLog8, QD_LS_P_BOOL(12923))                                    \
    X(BOOL, statalleLog9, setStatalleLog9, QD_LS_P_BOOL(12924))                                    \
    X(BOOL, statalleLog10, setStatalleLog10, QD_LS_P_BOOL(12925))                                  \
    /* Single-mode switches and the DXCC statistics setup. */                                      \
    X(BOOL, stabeinzelmodizeigen, setStabeinzelmodizeigen, QD_LS_STABN(11832))                     \
    X(BOOL, statalleeinzelmodizeigen, setStatalleeinzelmodizeigen, QD_LS_P_BOOL(11441))            \
    X(BYTE, DXCCSetupBand1, setDXCCSetupBand1, QD_LS_P(Byte, 4829, 0))                             \
    X(BYTE, DXCCSetupBand2, setDXCCSetupBand2, QD_LS_P(Byte, 4830, 0))                             \
    X(BYTE, DXCCSetupMode, setDXCCSetupMode, QD_LS_P(Byte, 4831, 0))                               \
    X(BYTE, DXCCSetupDip1, setDXCCSetupDip1, QD_LS_P(Byte, 4832, 0))                               \
    X(BYTE, DXCCSetupDip2, setDXCCSetupDip2, QD_LS_P(Byte, 4833, 0))                               \
    X(BYTE, DXCCSetupSonst, setDXCCSetupSonst, QD_LS_P(Byte, 4834, 0))                             \
    X(BYTE, DXCCSetupDruck, setDXCCSetupDruck, QD_LS_P(Byte, 4835, 0))                             \
    X(TEXT, DXCCSetupQSLr, setDXCCSetupQSLr, QD_LS_P(Text, 12567, 10))

// Export settings of project rows and evaluations; picture, online-log, label and LotW
// choices of project rows.
#define QD_LS_EXPORT_FELDER(X)                                                                     \
    /* File export: project rows and evaluations. */                                               \
    X(BYTE, Exportart, setExportart, QD_LS_PA(Byte, 3114, 10103, 0))                               \
    X(TEXT, exportdatei, setExportdatei, QD_LS_PA(Text, 10942, 10104, 255))                        \
    X(BOOL, exportqsls_std, setExportqsls_std, QD_LS_PA(ByteBool, 11432, 10360, 0))                \
    X(INT, exportletztvon, setExportletztvon, QD_LS_PA(Integer, 12439, 10779, 0))                  \
    X(INT, exportletztbis, setExportletztbis, QD_LS_PA(Integer, 12443, 10783, 0))                  \
    X(TEXT, exportqslsr, setExportqslsr, QD_LS_PA(Text, 12447, 10787, 10))                         \
    X(TEXT, exportqslsszuY, setExportqslsszuY, QD_LS_PA(Text, 12458, 10798, 10))                   \
    X(TEXT, exportqslsszuN, setExportqslsszuN, QD_LS_PA(Text, 14384, 12104, 2))                    \
    X(BOOL, exportqslcomment, setExportqslcomment, QD_LS_PA(ByteBool, 12479, 10809, 0))            \
    X(BOOL, exportqslcomment2, setExportqslcomment2, QD_LS_PA(ByteBool, 12480, 10810, 0))          \
    X(BOOL, exportqslcomment3, setExportqslcomment3, QD_LS_PA(ByteBool, 12566, 10812, 0))          \
    X(BOOL, exportqslcomment4, setExportqslcomment4, QD_LS_PA(ByteBool, 14647, 12115, 0))          \
    X(BOOL, exportfskrtty, setExportfskrtty, QD_LS_PA(ByteBool, 12481, 10811, 0))                  \
    X(BOOL, exportft4varasubmode, setExportft4varasubmode, QD_LS_PA_NEG(14583, 12114))             \
    X(BOOL, exportendzeit, setExportendzeit, QD_LS_PA(ByteBool, 14259, 12040, 0))                  \
    X(BOOL, exportstationcallsign, setExportStationcallsign, QD_LS_PA(ByteBool, 14393, 12108, 0))  \
    X(TEXT, exportstationcallsignzusatz, setExportStationcallsignZusatz,                           \
      QD_LS_PA(Text, 14574, 12109, 3))                                                             \
    X(BYTE, exportnach, setExportnach, QD_LS_PA(Byte, 14313, 12042, 0))                            \
    X(CHAR, _exportqslnicht, set_exportqslnicht, QD_LS_PA(AnsiChar, 12555, 10813, 0))              \
    X(TEXT, sexportqslnicht, setSexportqslnicht, QD_LS_PA(Text, 12561, 10814, 4))                  \
    X(BOOL, bexportqslnicht, setBexportqslnicht, QD_LS_PA(ByteBool, 14582, 12113, 0))              \
    X(CHAR, cexportnormalsent, setcexportnormalsent, QD_LS_PA(AnsiChar, 14263, 12041, 0))          \
    /* Pictures, online log, labels, LotW, log check: project rows only. */                        \
    X(BOOL, eqslnurneu, setEqslnurneu, QD_LS_P_BOOL(12549))                                        \
    X(BOOL, opfotosnurneu, setopfotosnurneu, QD_LS_P_BOOL(14578))                                  \
    X(BOOL, qslfotosnurneu, setqslfotosnurneu, QD_LS_P_BOOL(14579))                                \
    X(BOOL, eqslhintergrundbilder, setEqslhintergrundbilder, QD_LS_P_BOOL(14345))                  \
    X(BOOL, eqslhintergrundimport, setEqslhintergrundimport, QD_LS_P_BOOL(14346))                  \
    X(BOOL, OnlineLogbearbeiten, setOnlineLogbearbeiten, QD_LS_P_BOOL(14187))                      \
    X(BOOL, OnlineLognichtanzeigen, setOnlineLognichtanzeigen, QD_LS_P_BOOL(14567))                \
    X(BOOL, OnlineLognurletzte, setOnlineLognurletzte, QD_LS_P_NEG(14188))                         \
    X(TEXT, QSLLabelPapier, setQSLLabelPapier, QD_LS_P(Text, 14193, 30))                           \
    X(TEXT, QSLLabelEMail, setQSLLabelEMail, QD_LS_P(Text, 14224, 30))                             \
    X(BOOL, qsllabeltypEMailPapier, setqsllabeltypEMailPapier, QD_LS_P_BOOL(14255))                \
    X(TEXT, statversion, setStatversion, QD_LS_P(Text, 12694, 20))                                 \
    X(BOOL, lotwwebbrow, setlotwwebbrow, QD_LS_P_BOOL(12661))                                      \
    X(TEXT, lotwtqsllocation, setlotwtqsllocation, QD_LS_P(Text, 12673, 20))                       \
    /* lotwtqslpw is a secret: stored as it is, never shown unmasked, traced or logged. */         \
    X(TEXT, lotwtqslpw, setlotwtqslpw, QD_LS_P(Text, 14531, 14))                                   \
    X(BYTE, Pendrovaart, setPendrovaart, QD_LS_P(Byte, 4837, 0))                                   \
    X(BOOL, ExternADIFLogSperren, setExternADIFLogSperren, QD_LS_P_BOOL(14409))
