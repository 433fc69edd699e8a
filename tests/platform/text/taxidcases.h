#pragma once
// Tax identifiers of every kind, nine capitals and digits as they are typed, with the mark
// the billing check gives them. The shared verdict, the billing check and the data-entry
// control are each tested against this one table.
namespace test {

struct TaxIdCase {
    const char *id;
    const char *mark;    // "" valid or unchecked, "* " wrong form, "* " and the right character
    bool checked = true; // false: a first character no rule applies to
};

inline const TaxIdCase TaxIdCases[] = {
    // DNI/NIF; nine digits are no identifier
    {"12345678Z", ""}, {"12345678A", "* Z"}, {"00000000T", ""},
    {"738043030", "* "}, {"123456789", "* "}, {"1234A5678", "* "},
    // NIE: X, Y, Z read as 0, 1, 2; a digit in the place of the letter is wrong
    {"X1234567L", ""}, {"X1234567A", "* L"}, {"X18492892", "* C"},
    {"Y1234567X", ""}, {"Y2345678Z", ""}, {"Y2345678X", "* Z"},
    {"Z1234567R", ""}, {"Z8765432E", ""}, {"Z87654321", "* E"},
    // K, L, M: the letter of the seven digits
    {"K0345678B", ""}, {"K0345678T", "* B"}, {"L9123456T", ""}, {"M2000001J", ""}, {"M20000011", "* J"},
    // Companies with a control digit
    {"A58129644", ""}, {"A5812964D", "* 4"}, {"B12345674", ""}, {"B1234567D", "* 4"},
    {"E97001473", ""}, {"E9700147C", "* 3"}, {"H03148269", ""}, {"H0314826I", "* 9"},
    // ... with a control letter (J for 0)
    {"N0032484H", ""}, {"N00324848", "* H"}, {"P2800000H", ""}, {"P28000008", "* H"},
    {"Q2826000H", ""}, {"Q28260008", "* H"}, {"R0800001J", ""}, {"R08000010", "* J"},
    {"S2800001F", ""}, {"S28000016", "* F"}, {"W0032484H", ""}, {"W00324848", "* H"},
    // ... with either, the digit suggested
    {"C45219763", ""}, {"C4521976C", ""}, {"C4521976D", "* 3"},
    {"D33891011", ""}, {"D3389101A", ""}, {"D33891012", "* 1"},
    {"F60000015", ""}, {"F6000001E", ""}, {"F6000001A", "* 5"},
    {"G82450735", ""}, {"G8245073E", ""}, {"G82450730", "* 5"},
    {"J10000040", ""}, {"J1000004J", ""}, {"J1000004A", "* 0"},
    {"U77665545", ""}, {"U7766554E", ""}, {"U7766554F", "* 5"},
    {"V01234566", ""}, {"V0123456F", ""}, {"V0123456G", "* 6"},
    {"B1234A567", "* "},
    // Kinds no rule checks
    {"I1234567A", "", false}, {"O1234567A", "", false}, {"T12345674", "", false},
};

} // namespace test
