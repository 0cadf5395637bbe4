// word_count: counts the words of a text file.
#include <cctype>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

namespace {

/// Words of `in`, letters only.
std::map<std::string, int> CountWords(std::istream& in) {
    std::map<std::string, int> counts;
    std::string word;
    char c;
    while (in.get(c)) {
        // The cast keeps bytes above 127 from becoming negative values, for which isalpha is
        // undefined.
        if (std::isalpha(static_cast<unsigned char>(c))) {
            word += c;
        } else if (!word.empty()) {
            // A word not yet in the map starts at 0, so its first sight makes it 1.
            ++counts[word];
            word.clear();
        }
    }
    return counts;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: word_count FILE\n";
        return 2;
    }
    std::ifstream file(argv[1]);

    // The map yields its words in byte order, capitals before small letters.
    for (const auto& [word, count] : CountWords(file))
        std::cout << count << '\t' << word << '\n';
    return 0;
}
