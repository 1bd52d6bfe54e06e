// Layer check: every #include "folder/…" in src/ runs downward in tools/schichten.txt.
// Exceptions (tools/schichten-ausnahmen.txt, "file -> included header") are today's debts;
// an exception that no longer occurs fails too, so the list only shrinks.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string trim(const std::string &s)
{
    // The set includes \r because getline leaves it at the end of a CRLF line on platforms that
    // don't translate line ends; a key ending in \r would not match in the exception set.
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return {};
    const auto b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The layer a path below src/ belongs to: its first folder, label's subfolders apart.
std::string ordnerVon(const std::string &pfad)
{
    const auto a = pfad.find('/');
    // Without a slash there is no folder, and main skips the empty result: files directly in src/
    // and includes such as "x.h" are not checked.
    if (a == std::string::npos)
        return {};
    std::string ordner = pfad.substr(0, a);
    // "label/a/b.h" gives "label/a", while "label/x.h" has no second slash and stays "label".
    if (ordner == "label") {
        const auto b = pfad.find('/', a + 1);
        if (b != std::string::npos)
            ordner = pfad.substr(0, b);
    }
    return ordner;
}

std::vector<std::string> zeilenVon(const fs::path &datei)
{
    // A file that can't be opened yields no lines, so a missing exception list simply means no
    // exceptions.
    std::ifstream in(datei);
    std::vector<std::string> z;
    for (std::string l; std::getline(in, l);)
        z.push_back(l);
    return z;
}

// "#include "x/y.h"" → "x/y.h"; anything else → "".
std::string eingebunden(const std::string &zeile)
{
    std::string s = trim(zeile);
    if (s.rfind('#', 0) != 0)
        return {};
    // Trimming again after the # also accepts "#  include".
    s = trim(s.substr(1));
    if (s.rfind("include", 0) != 0)
        return {};
    s = trim(s.substr(7));
    if (s.size() < 2 || s.front() != '"')
        return {};
    const auto e = s.find('"', 1);
    return e == std::string::npos ? std::string{} : s.substr(1, e - 1);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::cerr << "Aufruf: qd_schichten <Quellordner> [--liste]\n";
        return 2;
    }
    const fs::path wurzel = argv[1];
    const bool liste = argc > 2 && std::string(argv[2]) == "--liste";

    std::map<std::string, int> rang;
    // Rank 0 is the lowest layer. Folders on one line share a rank, and blank or # lines don't
    // count: "a b", "# x", "c" give a=0, b=0, c=1.
    int ebene = 0;
    for (const std::string &z : zeilenVon(wurzel / "tools/schichten.txt")) {
        const std::string t = trim(z);
        if (t.empty() || t[0] == '#')
            continue;
        std::istringstream w(t);
        for (std::string ordner; w >> ordner;)
            rang[ordner] = ebene;
        ++ebene;
    }
    if (rang.empty()) {
        std::cerr << "tools/schichten.txt fehlt oder ist leer\n";
        return 2;
    }

    // Entries are compared as whole trimmed lines, so the spacing around "->" must match the key
    // built below exactly.
    std::set<std::string> ausnahmen;
    for (const std::string &z : zeilenVon(wurzel / "tools/schichten-ausnahmen.txt")) {
        const std::string t = trim(z);
        if (!t.empty() && t[0] != '#')
            ausnahmen.insert(t);
    }

    std::vector<fs::path> dateien;
    for (const auto &e : fs::recursive_directory_iterator(wurzel / "src"))
        if (e.is_regular_file() && (e.path().extension() == ".h" || e.path().extension() == ".cpp"))
            dateien.push_back(e.path());
    // Directory iteration has no specified order; sorting keeps the output stable between runs.
    std::sort(dateien.begin(), dateien.end());

    int fehler = 0;
    std::set<std::string> benutzt;
    for (const fs::path &p : dateien) {
        // generic_string uses forward slashes on every platform, which ordnerVon and the exception
        // keys depend on.
        const std::string rel = fs::relative(p, wurzel / "src").generic_string();
        const std::string von = ordnerVon(rel);
        const auto vonRang = rang.find(von);
        if (vonRang == rang.end()) {
            if (!von.empty()) {
                std::cout << "src/" << rel << ": Ordner \"" << von
                          << "\" steht nicht in tools/schichten.txt\n";
                ++fehler;
            }
            continue;
        }
        const auto zeilen = zeilenVon(p);
        for (size_t i = 0; i < zeilen.size(); ++i) {
            const std::string ziel = eingebunden(zeilen[i]);
            const std::string nach = ordnerVon(ziel);
            if (nach.empty() || nach == von)
                continue;
            const auto nachRang = rang.find(nach);
            // Only a strictly lower rank passes: from rank 2, an include of rank 1 is fine, while
            // rank 2, rank 3 or an unlisted folder goes on to be reported.
            if (nachRang != rang.end() && nachRang->second < vonRang->second)
                continue;
            // The key carries no line number, so an exception survives edits that move the
            // include.
            const std::string schluessel = "src/" + rel + " -> " + ziel;
            // Listing comes before the exception lookup, so includes already excepted are printed
            // too, in the format of the exception file.
            if (liste) {
                std::cout << schluessel << '\n';
                continue;
            }
            if (ausnahmen.count(schluessel)) {
                benutzt.insert(schluessel);
                continue;
            }
            std::cout << "src/" << rel << ':' << (i + 1) << ": bindet " << ziel << " ein ("
                      << nach << (nachRang == rang.end() ? " ist unbekannt"
                                  : nachRang->second == vonRang->second ? " liegt neben "
                                                                        : " liegt über ")
                      << (nachRang == rang.end() ? std::string{} : von) << ")\n";
            ++fehler;
        }
    }
    // In list mode benutzt stays empty, and every exception would look outdated.
    if (!liste)
        for (const std::string &a : ausnahmen)
            if (!benutzt.count(a)) {
                std::cout << "tools/schichten-ausnahmen.txt: \"" << a
                          << "\" kommt nicht mehr vor, bitte streichen\n";
                ++fehler;
            }
    if (liste)
        return 0;
    std::cout << dateien.size() << " Dateien geprüft, " << benutzt.size()
              << " bekannte Ausnahmen, " << fehler << " Verstöße\n";
    // 1 means violations or outdated exceptions; 2 is kept for a wrong call or an empty layer
    // list.
    return fehler == 0 ? 0 : 1;
}
