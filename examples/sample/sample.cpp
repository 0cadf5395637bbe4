// word_count: counts the words of a text file and prints the most frequent ones.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

/// Lower-case words of `in`, letters and digits only.
std::map<std::string, int> CountWords(std::istream& in) {
    std::map<std::string, int> counts;
    std::string word;
    char c;
    while (in.get(c)) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            // Lower-casing before the word becomes a key makes "The" and "the" share one count.
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!word.empty()) {
            ++counts[word];
            word.clear();
        }
    }
    // A word that runs up to the end of the file has no separator after it to trigger the count in
    // the loop.
    if (!word.empty()) ++counts[word];
    return counts;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: word_count FILE [TOP]\n";
        return 2;
    }
    std::ifstream file(argv[1]);
    if (!file) {
        std::cerr << "cannot open " << argv[1] << '\n';
        return 1;
    }
    const std::size_t top = argc > 2 ? std::stoul(argv[2]) : 10;

    const auto counts = CountWords(file);
    // A map stays ordered by its keys, so the pairs are copied to a vector that can be sorted by
    // count.
    std::vector<std::pair<std::string, int>> ranked(counts.begin(), counts.end());
    // Higher counts come first and equal counts go by word, which fixes the order: b 3, a 3, c 5
    // becomes c, a, b.
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });

    // With fewer different words than asked for, the list ends at the last one.
    for (std::size_t i = 0; i < std::min(top, ranked.size()); ++i)
        std::cout << ranked[i].second << '\t' << ranked[i].first << '\n';
    return 0;
}
