// A household inventory as people keep one: 4999 records of about 490 bytes,
// fields filled the way the form fills them and descriptions from none to
// 1400 bytes (most short, a few long), some of several lines. The benchmarks
// that time whole commands share it, so their figures speak of the same file.
#pragma once

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "store/data_file.h"
#include "store/field_values.h"

namespace bench_data {

// Builds inventory records in memory from a fixed-seed generator, then writes them out as a data
// file. realistic_records returns one vector of 18 strings per record, and write_inventory takes
// that same layout, so the two must change together. Slots 0 to 16 are single-line fields and slot
// 17 is the description, which may span lines.
inline constexpr int REALISTIC_RECORDS = 4999;

// The records: 17 field values, then the description.
inline std::vector<std::vector<std::string>> realistic_records(int count = REALISTIC_RECORDS) {
    const std::vector<std::string> categories{
        "Books",          "China", "Clocks", "Electronics", "Furniture", "Jewelry", "Lighting Fixtures",
        "Tools/Supplies", "Rugs"};
    const std::vector<std::string> rooms{"Attic",       "Basement",       "Den",        "Garage", "Kitchen",
                                         "Living Room", "Master Bedroom", "Dining Room"};
    const std::vector<std::string> words{"Oak",     "Table", "Brass",   "Lamp",    "Walnut", "Chair", "Silver",
                                         "Clock",   "Radio", "Desk",    "Mirror",  "Vase",   "Rug",   "Sofa",
                                         "Cabinet", "Floor", "Reading", "Antique", "Pine",   "Set"};
    const std::vector<std::string> makers{"Acme",    "Hollis & Grant", "Marbury",     "Tessin",
                                          "Ostrand", "Vell Brothers",  "Calder Works"};
    const std::vector<std::string> colours{"Brown", "Black", "White", "Walnut", "Blue", "Green", "Brass"};
    const std::vector<std::string> proofs{"Receipt", "Photograph", "Credit Card Statement", "Appraisal"};
    // "the" and "in" stand twice and so come up twice as often. No entry may contain '~', which
    // ends a description in the written file.
    const std::vector<std::string> text{"bought",   "at",  "the",     "estate",  "sale",    "with", "its",  "original",
                                        "box",      "and", "papers;", "small",   "scratch", "on",   "left", "side,",
                                        "repaired", "in",  "spring.", "Matches", "the",     "set",  "in",   "hall."};
    // All draws share this one fixed-seed engine, so adding, removing or moving a draw changes
    // every value after it.
    std::mt19937 random(1995);
    auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
    // Days stop at 28 so that each one exists in every month.
    auto date = [&] {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%02u/%02u/%02u", static_cast<unsigned>(random() % 12 + 1),
                      static_cast<unsigned>(random() % 28 + 1), static_cast<unsigned>(random() % 100));
        return std::string(buffer);
    };
    // The whole part runs from 1 to `most`, so an amount is never zero.
    auto amount = [&](unsigned most) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%u.%02u", static_cast<unsigned>(random() % most + 1),
                      static_cast<unsigned>(random() % 100));
        return std::string(belvane::normalize_amount(buffer).view());
    };
    // The draw is raised to the power 3.8 below, which favours short notes: 0.5 gives about 100
    // bytes, 0.9 about 938.
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<std::vector<std::string>> records;
    for (int r = 0; r < count; ++r) {
        std::vector<std::string> f(18);
        f[0] = pick(categories);
        f[1] = pick(rooms);
        // The record number at the end keeps this field unique however the words repeat.
        f[2] = pick(words) + " " + pick(words) + " " + pick(words) + " " + std::to_string(r);
        f[3] = pick(makers);
        f[4] = "M-" + std::to_string(random() % 90000 + 10000);
        f[5] = pick(words) + " Series";
        f[6] = pick(colours);
        f[7] = std::to_string(1950 + random() % 50);
        f[8] = "SN" + std::to_string(random());
        f[9] = amount(9000);
        f[10] = date();
        f[11] = pick(makers) + " Stores, " + pick(rooms) + " Dept.";
        f[12] = pick(proofs);
        // About one record in three gets a real date. Its month is at least 1, so it can't be
        // mistaken for the zero date.
        f[13] = random() % 3 == 0 ? date() : "00/00/00";
        f[14] = amount(12000);
        f[15] = amount(12000);
        f[16] = "Homeowner's Policy";
        // Mostly short notes, a few long ones: 0..1400 bytes, about 290 on average.
        const std::size_t length = static_cast<std::size_t>(1400.0 * std::pow(unit(random), 3.8));
        std::string& d = f[17];
        // Appends whole words until the target is reached or passed; a length of 0 skips the loop
        // and leaves the description empty.
        while (d.size() < length) {
            d += pick(text);
            d += random() % 12 == 0 ? "\r\n" : " ";
        }
        // Trims the overshoot to the exact length, which may split a word or a "\r\n" pair.
        d.resize(length);
        // A pair cut in half would leave a lone '\r' at the end; replacing it keeps the length.
        if (!d.empty() && d.back() == '\r') d.back() = '.';
        records.push_back(std::move(f));
    }
    return records;
}

// Writes a new data file at `path` holding `records`; false when it cannot.
inline bool write_inventory(belvane::Services& services, const std::string& path,
                            const std::vector<std::vector<std::string>>& records) {
    if (!belvane::create_file_at(services, path)) return false;
    // Append mode keeps what create_file_at wrote, and binary mode keeps the "\r\n" bytes
    // unchanged.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    for (const auto& f : records) {
        // A newline ends each of these fields, so none may contain one. The description can, hence
        // its '~'; the next record follows directly.
        for (int i = 0; i < 17; ++i) out << f[static_cast<std::size_t>(i)] << '\n';
        out << f[17] << '~';
    }
    // Flushing first lets a failure in the last buffered bytes show in the result.
    return static_cast<bool>(out.flush());
}

}  // namespace bench_data
