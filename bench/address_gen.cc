/*
 * Builds synthetic mailing-list records from a seed and a record index, and writes them out as CSV
 * text or as xbase table rows. Every random choice comes from an Rng keyed by (seed, purpose,
 * index), so any record can be rebuilt alone, in any order, without generating the ones before it.
 * Generator::generate first decides whether index i repeats an earlier person (isDuplicate),
 * respells one (isSpellingVariant) or is new. It then fills the person fields with person(), adds
 * fields each index owns with ownFields(), and trims and cleans every text field to its column
 * width. Weighted tables are built once in a function-local static; writeCsv, fillTable and
 * writeDbf loop generate over a range of indices.
 */
#include "address_gen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "xbase/codepage.h"
#include "xbase/table.h"

namespace addrgen {

namespace {

// --- Randomness: a SplitMix64 stream per (seed, purpose, record), integer
// arithmetic only, so the output is the same everywhere.

uint64_t mix64(uint64_t z) {
  // Two xor-shift and multiply rounds scramble the bits, so neighbouring seeds or indices give
  // unrelated outputs; it is used both as the Rng output step and as a plain hash, as for the city
  // of a ZIP.
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Separate streams keep purposes apart: extra draws for, say, the memo never move the person's
// name. The code also offsets these by 100 (names, case changes, respelling) to get more
// independent streams per record.
enum Stream : uint64_t {
  kStreamPerson = 1,
  kStreamOwn = 2,
  kStreamDup = 3,
  kStreamPool = 4,
  kStreamVariant = 5
};

// Per-record generator: its whole state is a hash of seed, stream and index, so a record's values
// depend on those three alone and not on how many records were generated before it.
class Rng {
 public:
  // Each of the three inputs is hashed before they are combined, so changing any one of them gives
  // an unrelated stream.
  Rng(uint64_t seed, uint64_t stream, uint64_t i)
      : s_(mix64(mix64(seed + 0x632BE59BD9B4E019ULL) ^ (stream * 0x9E3779B97F4A7C15ULL) ^
                 mix64(i + 0xD1B54A32D192ED03ULL))) {}

  // SplitMix64 step: the counter advances by a fixed constant and the output is mix64 of the
  // counter, so the sequence is fixed by the starting state.
  uint64_t next() {
    s_ += 0x9E3779B97F4A7C15ULL;
    return mix64(s_);
  }
  // Uniform in [0, n).
  uint32_t below(uint32_t n) { return static_cast<uint32_t>(((next() >> 32) * n) >> 32); }
  // Unlike below, which scales the top 32 bits by multiply and shift, this takes the 64-bit value
  // modulo n. n must be above zero; the callers only pass a record index that they have checked is
  // not 0.
  uint64_t below64(uint64_t n) { return next() % n; }
  // Uniform in [lo, hi].
  int range(int lo, int hi) {
    // hi must be at least lo. For example range(1, 12) is 1 + below(12), which gives 1..12
    // inclusive.
    return lo + static_cast<int>(below(static_cast<uint32_t>(hi - lo + 1)));
  }
  // Takes the top 53 bits times 2^-53, which is exact in a double and lies in [0, 1), never 1.0.
  double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
  // Because unit() is below 1, chance(0) is always false and chance(1) always true.
  bool chance(double p) { return unit() < p; }
  template <typename T, size_t N>
  const T& pick(const T (&a)[N]) {
    // The array length comes from the template parameter, so every element is equally likely and a
    // pick can never go past the end.
    return a[below(static_cast<uint32_t>(N))];
  }

 private:
  uint64_t s_;
};

// Picks index k of a list with weight 1 / (k + offset)^exponent.
class Skewed {
 public:
  // cum_ holds running sums of the weights. For example, n = 3, offset 1, exponent 1 gives weights
  // 1, 1/2, 1/3 and cum_ = 1, 1.5, 1.833. n must be at least 1 because pick reads cum_.back().
  Skewed(size_t n, double offset, double exponent) {
    cum_.reserve(n);
    double total = 0;
    for (size_t k = 0; k < n; ++k) {
      // Only exponents 1 and 0.5: division and sqrt are exact IEEE operations,
      // so the table is the same everywhere (pow need not be).
      double base = static_cast<double>(k) + offset;
      // Any exponent other than 1.0 takes the square-root branch.
      double w = exponent == 1.0 ? 1.0 / base : 1.0 / std::sqrt(base);
      total += w;
      cum_.push_back(total);
    }
  }
  size_t pick(Rng& r) const {
    // u is uniform over the total weight, and upper_bound finds the first running sum above it.
    // With cum_ = 1, 1.5, 1.833, a u of 1.2 gives index 1.
    double u = r.unit() * cum_.back();
    size_t k = static_cast<size_t>(std::upper_bound(cum_.begin(), cum_.end(), u) - cum_.begin());
    // If rounding makes u reach the total, upper_bound returns the end; the clamp keeps the index
    // on the last entry.
    return std::min(k, cum_.size() - 1);
  }

 private:
  std::vector<double> cum_;
};

// clang-format off
// --- Word lists

// Common US surnames, most frequent first; they carry about 42% of people.
constexpr const char* kCommonSurnames[] = {
    "Smith", "Johnson", "Williams", "Brown", "Jones", "Garcia", "Miller", "Davis", "Rodriguez",
    "Martinez", "Hernandez", "Lopez", "Gonzalez", "Wilson", "Anderson", "Thomas", "Taylor",
    "Moore", "Jackson", "Martin", "Lee", "Perez", "Thompson", "White", "Harris", "Sanchez",
    "Clark", "Ramirez", "Lewis", "Robinson", "Walker", "Young", "Allen", "King", "Wright",
    "Scott", "Torres", "Nguyen", "Hill", "Flores", "Green", "Adams", "Nelson", "Baker", "Hall",
    "Rivera", "Campbell", "Mitchell", "Carter", "Roberts", "Gomez", "Phillips", "Evans",
    "Turner", "Diaz", "Parker", "Cruz", "Edwards", "Collins", "Reyes", "Stewart", "Morris",
    "Morales", "Murphy", "Cook", "Rogers", "Gutierrez", "Ortiz", "Morgan", "Cooper", "Peterson",
    "Bailey", "Reed", "Kelly", "Howard", "Ramos", "Kim", "Cox", "Ward", "Richardson", "Watson",
    "Brooks", "Chavez", "Wood", "James", "Bennett", "Gray", "Mendoza", "Ruiz", "Hughes", "Price",
    "Alvarez", "Castillo", "Sanders", "Patel", "Myers", "Long", "Ross", "Foster", "Jiménez",
    "Powell", "Jenkins", "Perry", "Russell", "Sullivan", "Bell", "Coleman", "Butler",
    "Henderson", "Barnes", "Gonzales", "Fisher", "Vasquez", "Simmons", "Romero", "Jordan",
    "Patterson", "Alexander", "Hamilton", "Graham", "Reynolds", "Griffin", "Wallace", "Moreno",
    "West", "Cole", "Hayes", "Bryant", "Herrera", "Gibson", "Ellis", "Tran", "Medina", "Aguilar",
    "Stevens", "Murray", "Ford", "Castro", "Marshall", "Owens", "Harrison", "Fernández",
    "McDonald", "Woods", "Washington", "Kennedy", "Wells", "Vargas", "Henry", "Chen", "Freeman",
    "Webb", "Tucker", "Guzman", "Burns", "Crawford", "Olson", "Simpson", "Porter", "Hunter",
    "Gordon", "Mendez", "Silva", "Shaw", "Snyder", "Mason", "Dixon", "Muñoz", "Hunt", "Hicks",
    "Holmes", "Palmer", "Wagner", "Black", "Robertson", "Boyd", "Rose", "Stone", "Salazar", "Fox",
    "Warren", "Mills", "Meyer", "Rice", "Schmidt", "Garza", "Daniels", "Ferguson", "Nichols",
    "Stephens", "Soto", "Weaver", "Ryan", "Gardner", "Payne", "Grant", "Dunn", "Kelley",
    "Spencer", "Hawkins", "Arnold", "Pierce", "Vazquez", "Hansen", "Peters", "Santos", "Hart",
    "Bradley", "Knight", "Elliott", "Cunningham", "Duncan", "Armstrong", "Hudson", "Carroll",
    "Lane", "Riley", "Andrews", "Alvarado", "Ray", "Delgado", "Berry", "Perkins", "Hoffman",
    "Johnston", "Matthews", "Peña", "Richards", "Contreras", "Willis", "Carpenter", "Lawrence",
    "Müller", "O’Brien", "O'Connor", "D'Angelo", "Schäfer", "Lefèvre"};

// Syllables of the long tail of made-up surnames.
constexpr const char* kTailHead[] = {
    "Bra", "Kel", "Mor", "Vin", "Dal", "Hol", "Tre", "Sto", "Gar", "Lin", "Ash", "Quen", "Wex",
    "Pal", "Rud", "Fen", "Cor", "Mal", "Tal", "Bel", "Har", "Ost", "Nor", "Yar", "Zel", "Cran",
    "Dun", "Ebb", "Fal", "Gil", "Hux", "Iver", "Jas", "Kr", "Lom", "Mer", "Nash", "Orl", "Pry",
    "Ros", "Sel", "Thor", "Ul", "Vas", "Wil", "Xan", "Yor", "Ziv", "Blan", "Chal"};
// The empty first entry lets a made-up surname be just head plus end, such as "Bra" + "son".
constexpr const char* kTailMiddle[] = {"", "a", "e", "i", "o", "ar", "en", "il", "or", "an",
                                       "u", "ev", "os", "ic"};
constexpr const char* kTailEnd[] = {"son", "ton", "ley", "man", "berg", "field", "wick", "ard",
                                    "ell", "ner", "sky", "ez", "stein", "ford", "wood", "well",
                                    "by", "ham", "er", "ic", "ovich", "ini", "eau", "quist",
                                    "dorf", "ak", "ers", "ing"};
// Both the typographic and the straight apostrophe appear, so the same kind of name shows up in
// both spellings.
constexpr const char* kTailPrefix[] = {"O’", "O'", "Mc", "Mac", "De ", "Van ", "St. ", "Le ",
                                       "Di ", "von "};

// Name lists are drawn through Skewed, which favours low indices, so their order sets how common
// each name is.
constexpr const char* kMaleNames[] = {
    "James", "John", "Robert", "Michael", "William", "David", "Richard", "Joseph", "Thomas",
    "Charles", "Christopher", "Daniel", "Matthew", "Anthony", "Mark", "Donald", "Steven", "Paul",
    "Andrew", "Joshua", "Kenneth", "Kevin", "Brian", "George", "Timothy", "Ronald", "Edward",
    "Jason", "Jeffrey", "Ryan", "Jacob", "Gary", "Nicholas", "Eric", "Jonathan", "Stephen",
    "Larry", "Justin", "Scott", "Brandon", "Benjamin", "Samuel", "Gregory", "Frank", "Alexander",
    "Raymond", "Patrick", "Jack", "Dennis", "Jerry", "Tyler", "Aaron", "José", "Adam", "Henry",
    "Nathan", "Douglas", "Zachary", "Peter", "Kyle", "Walter", "Ethan", "Jeremy", "Harold",
    "Keith", "Christian", "Roger", "Noah", "Gerald", "Carl", "Terry", "Sean", "Austin", "Arthur",
    "Lawrence", "Jesse", "Dylan", "Bryan", "Joe", "Jordan", "Billy", "Bruce", "Albert", "Willie",
    "Gabriel", "Logan", "Alan", "Juan", "Wayne", "Roy", "Ralph", "Randy", "Eugene", "Vincent",
    "Russell", "Elijah", "Louis", "Bobby", "Philip", "Johnny", "André", "François", "Jürgen",
    "Søren", "Ramón", "Björn", "Noël", "Joaquín"};
constexpr const char* kFemaleNames[] = {
    "Mary", "Patricia", "Jennifer", "Linda", "Elizabeth", "Barbara", "Susan", "Jessica", "Sarah",
    "Karen", "Nancy", "Lisa", "Betty", "Margaret", "Sandra", "Ashley", "Kimberly", "Emily",
    "Donna", "Michelle", "Dorothy", "Carol", "Amanda", "Melissa", "Deborah", "Stephanie",
    "Rebecca", "Sharon", "Laura", "Cynthia", "Kathleen", "Amy", "Shirley", "Angela", "Helen",
    "Anna", "Brenda", "Pamela", "Nicole", "Emma", "Samantha", "Katherine", "Christine", "Debra",
    "Rachel", "Catherine", "Carolyn", "Janet", "Ruth", "Maria", "Heather", "Diane", "Virginia",
    "Julie", "Joyce", "Victoria", "Olivia", "Kelly", "Christina", "Lauren", "Joan", "Evelyn",
    "Judith", "Megan", "Cheryl", "Andrea", "Hannah", "Martha", "Jacqueline", "Frances",
    "Gloria", "Ann", "Teresa", "Kathryn", "Sara", "Janice", "Jean", "Alice", "Madison", "Doris",
    "Abigail", "Julia", "Judy", "Grace", "Denise", "Amber", "Marilyn", "Beverly", "Danielle",
    "Theresa", "Sophia", "Marie", "Diana", "Brittany", "Natalie", "Isabella", "Charlotte",
    "Rose", "Renée", "Zoë", "Chloé", "Agnès", "Inés", "Begoña", "Françoise", "Solène"};

// Picks are uniform, so the repeated entries set the odds: "Mr." comes 4 times in 8, and "Mrs."
// and "Ms." 2 in 8 each in the female list.
constexpr const char* kMalePrefix[] = {"Mr.", "Mr.", "Mr.", "Mr.", "Dr.", "Rev.", "Prof.", "Hon."};
constexpr const char* kFemalePrefix[] = {"Mrs.", "Ms.", "Ms.", "Mrs.", "Miss", "Dr.", "Rev.",
                                         "Prof."};

constexpr const char* kTitles[] = {
    "Manager", "Director of Sales", "VP, Marketing", "Owner", "Teacher", "Accountant",
    "Attorney at Law", "Pastor", "Chief Executive Officer", "Sales Representative", "Engineer",
    "Office Manager", "Treasurer", "Secretary", "President", "Vice President, Operations",
    "Principal", "Librarian", "Consultant", "Program Coordinator", "Executive Director",
    "Purchasing Agent", "Nurse", "Professor of History", "Retired", "Editor-in-Chief",
    "Member Services", "Partner", "Controller", "Head of R&D"};

constexpr const char* kOrgSuffix[] = {
    "Inc.", "& Sons", "LLC", "Co.", "Associates", "Hardware", "Bakery", "Dental Group",
    "Insurance Agency", "Law Offices", "Realty", "Plumbing & Heating", "Auto Body", "Florist",
    "Consulting Group", "Printing", "Corp.", "Ltd.", "Brothers", "Family Farm"};
constexpr const char* kOrgWords[] = {"Acme", "Summit", "Pioneer", "Liberty", "Evergreen",
                                     "Keystone", "Heritage", "Riverside", "Northstar",
                                     "Bluebird", "Cornerstone", "Lakeside", "Golden Gate",
                                     "Redwood", "Granite", "Harbor", "Prairie", "Sunrise"};

constexpr const char* kStreetNames[] = {
    "Main", "Oak", "Maple", "Cedar", "Elm", "Pine", "Washington", "Lake", "Hill", "Park",
    "Church", "High", "Mill", "River", "Spring", "Sunset", "Jefferson", "Lincoln", "Madison",
    "Chestnut", "Walnut", "Willow", "Franklin", "Center", "Market", "Ridge", "Forest", "Meadow",
    "School", "Martin Luther King Jr.", "Highland", "Cherry", "Jackson", "Union", "Prospect",
    "Broad", "Water", "Front", "Bridge", "Orchard", "Dogwood", "Hickory", "Magnolia", "Aspen",
    "Sycamore", "Laurel", "Birch", "Poplar", "Quail Run", "Fox Hollow", "Old Mill",
    "Saint-Jacques", "Camino Real", "Peñasco", "Côte"};
constexpr const char* kStreetTypes[] = {"St", "Street", "Ave", "Avenue", "Rd", "Road", "Dr",
                                        "Drive", "Ln", "Lane", "Blvd", "Ct", "Pl", "Way", "Cir",
                                        "Ter", "Pkwy", "Hwy", "St.", "Ave."};
constexpr const char* kDirections[] = {"N", "S", "E", "W", "N.", "S.", "E.", "W.", "North",
                                       "South", "East", "West", "NE", "SW"};
constexpr const char* kStreet2Forms[] = {"Apt", "Suite", "Unit", "Floor", "Bldg", "Apt.", "Ste",
                                         "Room", "#"};

// A city is chosen by hashing the ZIP, not by state, so a given ZIP always gets the same city.
constexpr const char* kCities[] = {
    "Springfield", "Franklin", "Greenville", "Bristol", "Clinton", "Fairview", "Salem",
    "Madison", "Georgetown", "Arlington", "Ashland", "Burlington", "Manchester", "Oxford",
    "Clayton", "Jackson", "Milton", "Auburn", "Dayton", "Lexington", "Milford", "Riverside",
    "Cleveland", "Dover", "Hudson", "Kingston", "Mount Vernon", "Newport", "Oakland", "Winchester",
    "Centerville", "Marion", "Monroe", "Troy", "Hamilton", "Lebanon", "Chester", "Columbia",
    "Florence", "Shelbyville", "Plymouth", "Portland", "Richmond", "Glendale", "Hillsboro",
    "Lancaster", "Medford", "Princeton", "Quincy", "Rochester", "Saint Paul", "Scottsdale",
    "Tacoma", "Union City", "Vernon", "Warren", "Waverly", "Westfield", "York", "Aurora",
    "Boulder", "Canton", "Danville", "Elgin", "Fremont", "Gainesville", "Harrisburg",
    "Independence", "Joliet", "Kent", "Lafayette", "Macon", "Naples", "Ogden", "Pasadena",
    "Raleigh", "Sparks", "Topeka", "Urbana", "Ventura", "Wichita", "Yonkers", "Zanesville",
    "Coeur d’Alene", "Española", "La Cañada Flintridge", "Boise", "Anchorage", "Honolulu",
    "Saint Louis", "New Orleans", "Santa Fe", "El Paso", "San José", "Des Moines", "Fort Wayne",
    "Baton Rouge", "Little Rock", "Sioux Falls", "Cedar Rapids", "Grand Rapids", "Ann Arbor",
    "Lake Charles", "West Palm Beach", "Chapel Hill", "Bowling Green", "Cape Girardeau"};

// lo and hi are an inclusive range passed to Rng::range; weight drives pickState through the
// running sums in Tables.
struct State {
  const char* code;
  const char* name;
  int lo, hi;  // 3-digit ZIP prefixes
  int weight;  // about people per hundred thousand
};

// Prefixes below 100 give ZIPs with a leading zero once padded to five digits. For example,
// Connecticut prefix 60 with suffix 05 is 6005, written "06005".
constexpr State kStates[] = {
    {"AL", "Alabama", 350, 369, 50},      {"AK", "Alaska", 995, 999, 7},
    {"AZ", "Arizona", 850, 865, 73},      {"AR", "Arkansas", 716, 729, 30},
    {"CA", "California", 900, 961, 390},  {"CO", "Colorado", 800, 816, 58},
    {"CT", "Connecticut", 60, 69, 36},    {"DE", "Delaware", 197, 199, 10},
    {"DC", "District of Columbia", 200, 205, 7},
    {"FL", "Florida", 320, 349, 220},     {"GA", "Georgia", 300, 319, 109},
    {"HI", "Hawaii", 967, 968, 14},       {"ID", "Idaho", 832, 838, 19},
    {"IL", "Illinois", 600, 629, 126},    {"IN", "Indiana", 460, 479, 68},
    {"IA", "Iowa", 500, 528, 32},         {"KS", "Kansas", 660, 679, 29},
    {"KY", "Kentucky", 400, 427, 45},     {"LA", "Louisiana", 700, 714, 46},
    {"ME", "Maine", 39, 49, 14},          {"MD", "Maryland", 206, 219, 62},
    {"MA", "Massachusetts", 10, 27, 70},  {"MI", "Michigan", 480, 499, 100},
    {"MN", "Minnesota", 550, 567, 57},    {"MS", "Mississippi", 386, 397, 29},
    {"MO", "Missouri", 630, 658, 62},     {"MT", "Montana", 590, 599, 11},
    {"NE", "Nebraska", 680, 693, 20},     {"NV", "Nevada", 889, 898, 32},
    {"NH", "New Hampshire", 30, 38, 14},  {"NJ", "New Jersey", 70, 89, 93},
    {"NM", "New Mexico", 870, 884, 21},   {"NY", "New York", 100, 149, 200},
    {"NC", "North Carolina", 270, 289, 107},
    {"ND", "North Dakota", 580, 588, 8},  {"OH", "Ohio", 430, 458, 118},
    {"OK", "Oklahoma", 730, 749, 40},     {"OR", "Oregon", 970, 979, 42},
    {"PA", "Pennsylvania", 150, 196, 130},
    {"RI", "Rhode Island", 28, 29, 11},   {"SC", "South Carolina", 290, 299, 53},
    {"SD", "South Dakota", 570, 577, 9},  {"TN", "Tennessee", 370, 385, 70},
    {"TX", "Texas", 750, 799, 300},       {"UT", "Utah", 840, 847, 34},
    {"VT", "Vermont", 50, 59, 6},         {"VA", "Virginia", 220, 246, 87},
    {"WA", "Washington", 980, 994, 78},   {"WV", "West Virginia", 247, 268, 18},
    {"WI", "Wisconsin", 530, 549, 59},    {"WY", "Wyoming", 820, 831, 6}};
// Used by person() to pick a different state by wrapping around the table.
constexpr int kStateCount = static_cast<int>(sizeof kStates / sizeof kStates[0]);

// letters is a NUL-terminated set, and one letter is picked uniformly as the first character of
// the postal code. Each city is picked with below(5) from the fixed five.
struct Province {
  const char* code;
  const char* letters;  // first letters of its postal codes
  const char* cities[5];
  int weight;
};

// The weights add up to 100, so each weight is roughly the province's percentage of Canadian
// records.
constexpr Province kProvinces[] = {
    {"ON", "KLMNP", {"Toronto", "Ottawa", "London", "Hamilton", "Kingston"}, 38},
    {"QC", "GHJ", {"Montréal", "Québec", "Laval", "Gatineau", "Trois-Rivières"}, 23},
    {"BC", "V", {"Vancouver", "Victoria", "Kelowna", "Surrey", "Burnaby"}, 14},
    {"AB", "T", {"Calgary", "Edmonton", "Red Deer", "Lethbridge", "Banff"}, 12},
    {"MB", "R", {"Winnipeg", "Brandon", "Steinbach", "Thompson", "Selkirk"}, 4},
    {"NS", "B", {"Halifax", "Sydney", "Truro", "Lunenburg", "Wolfville"}, 3},
    {"NB", "E", {"Moncton", "Fredericton", "Saint John", "Bathurst", "Edmundston"}, 2},
    {"SK", "S", {"Regina", "Saskatoon", "Moose Jaw", "Prince Albert", "Yorkton"}, 3},
    {"NL", "A", {"St. John’s", "Corner Brook", "Gander", "Mount Pearl", "Grand Falls"}, 1}};

// The whole entry is copied into the record. An empty state is allowed, and the fixed phone fills
// PHONE, so person() skips its own phone for these records.
struct Abroad {
  const char* zip;
  const char* city;
  const char* state;
  const char* country;
  const char* phone;
};

constexpr Abroad kAbroad[] = {
    {"SW1A 1AA", "London", "", "United Kingdom", "+44 20 7946 0958"},
    {"EH1 1YZ", "Edinburgh", "", "United Kingdom", "+44 131 496 0000"},
    {"10115", "Berlin", "", "Germany", "+49 30 1234567"},
    {"80331", "München", "Bayern", "Germany", "+49 89 7654321"},
    {"75008", "Paris", "", "France", "+33 1 42 68 53 00"},
    {"06600", "Ciudad de México", "CDMX", "Mexico", "+52 55 5555 1234"},
    {"2000", "Sydney", "NSW", "Australia", "+61 2 9374 4000"},
    {"1012 AB", "Amsterdam", "", "Netherlands", "+31 20 555 0100"},
    {"8001", "Zürich", "", "Switzerland", "+41 44 668 18 00"},
    {"D02 X285", "Dublin", "", "Ireland", "+353 1 555 0123"}};

constexpr const char* kDomains[] = {"gmail.com",   "yahoo.com",   "aol.com",
                                    "comcast.net", "hotmail.com", "outlook.com",
                                    "att.net",     "verizon.net", "icloud.com",
                                    "msn.com"};

constexpr const char* kTags[] = {"VIP", "XMAS", "BOARD", "NEWS", "DONOR", "PRESS", "2024",
                                 "HOLD"};

// Letters of CODES, repeated by weight.
constexpr char kCodeLetters[] = "AAAAAAAABBBBBBCCCCCDDDDDMMMMVVVVPPPPSSSSXXXEEFFGHKNRTW";

// YYYYMMDD strings that are not real dates (a February 31, a month 13, a day 0, February 29 in a
// non-leap year); ownFields uses them for a small share of dated records.
constexpr const char* kImpossibleDates[] = {"19970231", "20000230", "20010431", "19991301",
                                            "20050000", "20100631", "19980229", "20030100"};

// Several sentences carry characters outside ASCII (€, –, ’) and double quotes, so memos and CSV
// values exercise encoding and quoting.
constexpr const char* kMemoSentences[] = {
    "Called about the renewal; will send a check next week.",
    "Prefers mail to the office address, not home.",
    "Asked to be removed from the \"special offers\" list, but keep the newsletter.",
    "Met at the spring fair – very interested in volunteering.",
    "Paid €40 in cash at the door.",
    "Spouse’s name is Ann; both attend the annual dinner.",
    "Address changed in March, old one returned by the post office.",
    "Do not call before 10 a.m.",
    "Sent the brochure, the price list and a sample pack.",
    "Donated books to the library sale, 3 boxes.",
    "Wants the invoice in the name of the company.",
    "Moved to Montréal for work; forward mail until further notice.",
    "Club member since 1998, served as treasurer 2004–2008.",
    "Nickname \"Bud\", everyone uses it.",
    "Follow up after the holidays.",
    "Café owner, orders 200 cards every December.",
    "Hard of hearing, please write instead of calling.",
    "Returned mail twice: check the ZIP code.",
    "Referred by the Johnsons, who live next door.",
    "Interested in the 5K run, needs a form."};

// Some entries contain double quotes; sanitizeQuotes decides later whether they survive.
constexpr const char* kComments[] = {
    "Prefers email, not phone", "Known as \"Bud\"", "Donated €50", "Board member 2015–2018",
    "Do not call", "Met at the 2019 fair", "Newsletter only", "Volunteer", "Returned mail",
    "Large print, please", "Lifetime member", "Christmas card list", "Former client",
    "Account on hold", "Paid through June", "Ask for \"Doc\"", "Sponsor, gold level",
    "Moved, no forwarding address", "Café – wholesale", "Spanish speaker"};

// clang-format on

// --- Text helpers

// Cuts s to at most width characters, then drops trailing blanks.
void fit(std::string* s, size_t width) {
  // Counts characters rather than bytes: UTF-8 continuation bytes (10xxxxxx) are skipped. The cut
  // therefore falls on a character boundary and never splits a multi-byte letter.
  size_t chars = 0;
  for (size_t i = 0; i < s->size(); ++i) {
    if ((static_cast<unsigned char>((*s)[i]) & 0xC0) == 0x80) continue;
    // Reached at the first byte of character number width+1. For example, "Müller" with width 2:
    // 'M' and the lead byte of ü count 1 and 2, the continuation byte is skipped, and at 'l' the
    // count equals 2, so the string is cut to the three bytes of "Mü".
    if (chars == width) {
      s->resize(i);
      break;
    }
    ++chars;
  }
  while (!s->empty() && s->back() == ' ') s->pop_back();
}

// The CSV rules: no value with both a comma and a double quote, none that
// starts with a double quote, quotes only in pairs.
void sanitizeQuotes(std::string* s) {
  // Example: `Known as "Bud"` has two quotes, no comma and starts with a letter, so it keeps its
  // quotes. A memo line like `... "special offers" list, but ...` contains a comma, so every quote
  // is removed.
  size_t quotes = static_cast<size_t>(std::count(s->begin(), s->end(), '"'));
  if (quotes == 0) return;
  bool drop = quotes % 2 != 0 || s->find(',') != std::string::npos || (*s)[0] == '"';
  if (drop) s->erase(std::remove(s->begin(), s->end(), '"'), s->end());
  while (!s->empty() && s->back() == ' ') s->pop_back();
  size_t b = s->find_first_not_of(' ');
  if (b == std::string::npos) s->clear();
}

// Case change for ASCII and the Latin-1 letters (U+00C0..U+00FE), the only
// letters the generator produces.
void changeCase(std::string* s, bool upper) {
  // ASCII letters differ by 32 between cases. The Latin-1 letters are two bytes in UTF-8, 0xC3
  // followed by 0x80..0xBF, and their cases differ by 0x20 in the second byte: é is C3 A9 and É is
  // C3 89.
  for (size_t i = 0; i < s->size(); ++i) {
    unsigned char c = static_cast<unsigned char>((*s)[i]);
    if (c < 0x80) {
      if (upper && c >= 'a' && c <= 'z') (*s)[i] = static_cast<char>(c - 32);
      if (!upper && c >= 'A' && c <= 'Z') (*s)[i] = static_cast<char>(c + 32);
    } else if (c == 0xC3 && i + 1 < s->size()) {
      unsigned char d = static_cast<unsigned char>((*s)[i + 1]);
      // U+00E0..U+00FE (not U+00F7) <-> U+00C0..U+00DE (not U+00D7)
      if (upper && d >= 0xA0 && d <= 0xBE && d != 0xB7) (*s)[i + 1] = static_cast<char>(d - 0x20);
      if (!upper && d >= 0x80 && d <= 0x9E && d != 0x97) (*s)[i + 1] = static_cast<char>(d + 0x20);
      // Skips the second byte even when the letter was left alone, so that byte is never read as a
      // character of its own.
      ++i;
    }
  }
}

// Lower-case ASCII letters and digits of s, accents folded (for e-mail names).
std::string asciiFold(std::string_view s) {
  // U+00C0..U+00FF folded to a base letter; '-' drops the character.
  static constexpr char kFold[] =
      "AAAAAAACEEEEIIIIDNOOOOO-OUUUUY-saaaaaaaceeeeiiiidnooooo-ouuuuy-y";
  // The output holds only a-z and 0-9. Blanks, punctuation and other characters are dropped, so
  // "Mary O’Brien" gives "mary" and "obrien".
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char f = 0;
    if (c < 0x80) {
      if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) f = static_cast<char>(c);
      if (c >= 'A' && c <= 'Z') f = static_cast<char>(c + 32);
    } else if (c == 0xC3 && i + 1 < s.size()) {
      // The second byte indexes kFold from 0x80. Folded upper-case letters are then lowered, and
      // '-' entries produce nothing.
      unsigned char d = static_cast<unsigned char>(s[++i]);
      if (d >= 0x80 && d <= 0xBF) f = kFold[d - 0x80];
      if (f >= 'A' && f <= 'Z') f = static_cast<char>(f + 32);
      if (f == '-') f = 0;
    } else {
      while (i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) ++i;
    }
    if (f) out.push_back(f);
  }
  return out;
}

void appendNumber(std::string* s, uint64_t v, int digits = 0) {
  char buf[24];
  // "%0*llu" pads with zeros to digits places, and digits 0 means no padding: 6005 with 5 digits
  // gives "06005". Twenty-four bytes hold any 64-bit value.
  int n = std::snprintf(buf, sizeof buf, "%0*llu", digits, static_cast<unsigned long long>(v));
  s->append(buf, static_cast<size_t>(n));
}

// --- Shared tables built once

struct Tables {
  // The offsets set how steep each skew is. For common surnames, index 0 (weight 1/8) is twice as
  // likely as index 8 (1/16); for first names, index 0 (1/4) is three times index 8 (1/12). The
  // pool's square-root weights fall more slowly: index 99 has weight 1/10 of index 0.
  Skewed common{std::size(kCommonSurnames), 8.0, 1.0};
  Skewed male{std::size(kMaleNames), 4.0, 1.0};
  Skewed female{std::size(kFemaleNames), 4.0, 1.0};
  Skewed pool{kPoolSize, 1.0, 0.5};
  // Running sums of the state weights, in kStates order, with stateTotal as the last sum;
  // pickState searches them.
  std::vector<int> stateCum;
  int stateTotal = 0;
  std::vector<int> provinceCum;
  int provinceTotal = 0;

  // The concentrated ZIP pool: state and 5-digit ZIP, the same for every seed.
  static constexpr size_t kPoolSize = 2500;
  struct PoolZip {
    int state;
    uint32_t zip;
  };
  std::vector<PoolZip> zips;

  Tables() {
    // The running sums must be filled before the pool loop below, because pickState reads them.
    for (const auto& s : kStates) stateCum.push_back(stateTotal += s.weight);
    for (const auto& p : kProvinces) provinceCum.push_back(provinceTotal += p.weight);
    // The pool uses a fixed seed of its own, not the generator's seed, so every Generator sees the
    // same 2500 ZIPs.
    Rng r(0x5EED, kStreamPool, 0);
    zips.reserve(kPoolSize);
    for (size_t k = 0; k < kPoolSize; ++k) {
      int st = pickState(r);
      uint32_t prefix = static_cast<uint32_t>(r.range(kStates[st].lo, kStates[st].hi));
      // Each ZIP is prefix times 100 plus two random digits: prefix 350 gives 35000..35099.
      zips.push_back({st, prefix * 100 + r.below(100)});
    }
  }

  int pickState(Rng& r) const {
    // u is uniform in [0, total), and upper_bound returns the first state whose running sum
    // exceeds it. With Alabama at 50 and Alaska at 57, u = 49 picks Alabama and u = 50 picks
    // Alaska.
    int u = static_cast<int>(r.below(static_cast<uint32_t>(stateTotal)));
    return static_cast<int>(std::upper_bound(stateCum.begin(), stateCum.end(), u) -
                            stateCum.begin());
  }
  int pickProvince(Rng& r) const {
    int u = static_cast<int>(r.below(static_cast<uint32_t>(provinceTotal)));
    return static_cast<int>(std::upper_bound(provinceCum.begin(), provinceCum.end(), u) -
                            provinceCum.begin());
  }
};

const Tables& tables() {
  // Built on first use; C++ runs this initialisation once even with several threads. The Generator
  // constructor calls tables() so the build happens up front.
  static const Tables t;
  return t;
}

// --- Value builders

std::string tailSurname(Rng& r) {
  std::string s = r.pick(kTailHead);
  s += r.pick(kTailMiddle);
  s += r.pick(kTailEnd);
  if (r.chance(0.05)) {
    // An accent on one vowel.
    static constexpr struct {
      char from;
      const char* to;
    } kAccents[] = {{'e', "é"}, {'o', "ö"}, {'u', "ü"}, {'a', "á"}, {'n', "ñ"}, {'i', "í"}};
    const auto& a = r.pick(kAccents);
    // The search starts at index 1 so the capital first letter is never replaced. Only the first
    // matching letter changes, and a name without that letter is left as it is.
    size_t at = s.find(a.from, 1);
    if (at != std::string::npos) s.replace(at, 1, a.to);
  }
  // The prefix is added after any accent, so the accent search never looks inside the prefix.
  if (r.chance(0.03)) s = std::string(r.pick(kTailPrefix)) + s;
  return s;
}

std::string surname(Rng& r) {
  const Tables& t = tables();
  // Common surnames come through the skewed table, so "Smith" is the most frequent; the other 58%
  // are made up.
  if (r.chance(0.42)) return kCommonSurnames[t.common.pick(r)];
  std::string s = tailSurname(r);
  // Only made-up names are double-barrelled, joining a second made-up name with a hyphen.
  if (r.chance(0.04)) s += "-" + tailSurname(r);  // double-barrelled
  return s;
}

std::string phoneNumber(Rng& r, int areaCode) {
  std::string s;
  // The exchange is 200..999, so it never starts with 0 or 1; the line number is 0000..9999 once
  // padded.
  uint32_t exchange = 200 + r.below(800);
  uint32_t line = r.below(10000);
  double u = r.unit();
  // Four layouts by cumulative threshold: 70% "(415) 230-0042", 18% "415-230-0042", 7%
  // "415.230.0042", and 5% the bracket form plus an extension " x10".." x999".
  if (u < 0.70) {
    s = "(";
    appendNumber(&s, static_cast<uint64_t>(areaCode), 3);
    s += ") ";
    appendNumber(&s, exchange, 3);
    s += "-";
    appendNumber(&s, line, 4);
  } else if (u < 0.88) {
    appendNumber(&s, static_cast<uint64_t>(areaCode), 3);
    s += "-";
    appendNumber(&s, exchange, 3);
    s += "-";
    appendNumber(&s, line, 4);
  } else if (u < 0.95) {
    appendNumber(&s, static_cast<uint64_t>(areaCode), 3);
    s += ".";
    appendNumber(&s, exchange, 3);
    s += ".";
    appendNumber(&s, line, 4);
  } else {
    s = "(";
    appendNumber(&s, static_cast<uint64_t>(areaCode), 3);
    s += ") ";
    appendNumber(&s, exchange, 3);
    s += "-";
    appendNumber(&s, line, 4);
    s += " x";
    appendNumber(&s, 10 + r.below(990));
  }
  return s;
}

std::string organisation(Rng& r, const std::string& city) {
  std::string s;
  // Cases 0..2 share one branch, so surname-plus-suffix takes 3 out of 10 picks, and each other
  // form takes 1 out of 10.
  switch (r.below(10)) {
    case 0:
    case 1:
    case 2:
      // Every surname() call here draws from the Rng passed in, which person() supplies as its
      // names stream.
      s = surname(r) + " " + r.pick(kOrgSuffix);
      break;
    case 3:
      s = surname(r) + ", " + surname(r) + " & " + surname(r);
      break;
    case 4:
      s = surname(r) + " & " + surname(r) + ", LLP";
      break;
    case 5:
      s = std::string(r.pick(kOrgWords)) + " " + r.pick(kOrgSuffix);
      break;
    case 6: {
      static constexpr const char* kForms[] = {"First Baptist Church of ", "St. Mary’s Parish, ",
                                               "Public Library of ", "Rotary Club of ",
                                               "Chamber of Commerce, "};
      // The city is the one person() chose for the record, so these names match the address.
      s = std::string(r.pick(kForms)) + city;
      break;
    }
    case 7: {
      static constexpr const char* kNamed[] = {
          "A–Z Movers",   "Café Lumière",   "The \"Corner\" Shop",        "Müller Bäckerei",
          "Peña & Hijos", "Smith’s Garage", "Crème de la Crème Catering", "Señor Taco"};
      s = r.pick(kNamed);
      break;
    }
    case 8:
      s = city + " " + r.pick(kOrgSuffix);
      break;
    default:
      s = std::string(r.pick(kOrgWords)) + " " + surname(r) + " " + r.pick(kOrgSuffix);
      break;
  }
  return s;
}

std::string streetLine(Rng& r) {
  std::string s;
  double u = r.unit();
  // 6% are PO boxes in two spellings and 2% rural routes; each returns early without a street
  // name.
  if (u < 0.06) {
    s = r.chance(0.5) ? "PO Box " : "P.O. Box ";
    appendNumber(&s, 1 + r.below(9999));
    return s;
  }
  if (u < 0.08) {
    s = "RR ";
    appendNumber(&s, 1 + r.below(9));
    s += ", Box ";
    appendNumber(&s, 1 + r.below(300));
    return s;
  }
  // The digit count is chosen first and uniformly, so house numbers up to 99 are as likely as
  // numbers up to 99999, each range starting at 1.
  uint32_t magnitude = r.below(4);
  static constexpr uint32_t kMax[] = {99, 999, 9999, 99999};
  appendNumber(&s, 1 + r.below(kMax[magnitude]));
  // A half sign is added to 3% of house numbers, such as "12½ Oak St".
  if (r.chance(0.03)) s += "½";
  s += " ";
  if (r.chance(0.15)) {
    s += r.pick(kDirections);
    s += " ";
  }
  s += r.pick(kStreetNames);
  s += " ";
  s += r.pick(kStreetTypes);
  if (r.chance(0.04)) {
    s += ", Apt ";
    appendNumber(&s, 1 + r.below(40));
  }
  return s;
}

// The choice of form and the numbers come from r; the c/o name comes from the names stream, like
// every other person name.
std::string street2Line(Rng& r, Rng& names) {
  if (r.chance(0.12)) return "c/o " + std::string(names.pick(kFemaleNames)) + " " + surname(names);
  if (r.chance(0.05)) return "Attn: Accounts Payable";
  std::string s = r.pick(kStreet2Forms);
  s += " ";
  if (r.chance(0.5)) {
    appendNumber(&s, 1 + r.below(999));
  } else {
    appendNumber(&s, 1 + r.below(30));
    // A letter A..F after 1..30 gives forms such as "Apt 12C".
    s.push_back(static_cast<char>('A' + r.below(6)));
  }
  if (r.chance(0.03)) {
    // An en dash joins a second number, as in "Suite 4–120".
    s += "–";
    appendNumber(&s, 1 + r.below(999));
  }
  return s;
}

// Expects a plain five-digit ZIP; person() only calls it on ZIPs without the +4 part.
void malformZip(Rng& r, std::string* zip) {
  switch (r.below(6)) {
    case 0:  // the leading zero lost to a numeric import
      *zip = zip->substr(1, 4);
      break;
    case 1:
      *zip = " " + zip->substr(0, 5);
      break;
    case 2: {  // letter O for a zero
      size_t z = zip->find('0');
      (*zip)[z == std::string::npos ? 2 : z] = 'O';
      break;
    }
    case 3:
      *zip = zip->substr(0, 5) + "-";
      break;
    case 4:
      *zip = zip->substr(0, 5);
      // Adds a sixth digit, such as "123457".
      appendNumber(zip, r.below(10));
      break;
    default:
      *zip = zip->substr(0, 2) + " " + zip->substr(2, 3);
      break;
  }
}

// The kind of comment and its numbers come from r; spouse and referrer names come from the names
// stream.
std::string comment(Rng& r, Rng& names) {
  switch (r.below(6)) {
    case 0:
      return "Spouse: " +
             std::string(names.chance(0.5) ? names.pick(kMaleNames) : names.pick(kFemaleNames));
    case 1:
      return "Referred by " + std::string(names.pick(kMaleNames)) + " " + surname(names);
    case 2: {
      std::string s = "Member since ";
      // Years 1970..2024.
      appendNumber(&s, 1970 + r.below(55));
      return s;
    }
    case 3: {
      std::string s = "Account #";
      // Always five digits, 10000..99999.
      appendNumber(&s, 10000 + r.below(90000));
      return s;
    }
    default:
      return r.pick(kComments);
  }
}

}  // namespace

// --- The field list

const xbase::FieldList& addressFields() {
  // Built once by the lambda. generate and mapFields index this list with the field constants
  // (kLname, kFname, ...), so the entries must stay in that order.
  static const xbase::FieldList fields = [] {
    struct Def {
      const char* name;
      xbase::FieldType type;
      uint16_t width;
    };
    using T = xbase::FieldType;
    // MEMO has width 10, the size of a dBASE memo block pointer, and ISDEL is a one-character
    // logical.
    static constexpr Def kDefs[] = {{"LNAME", T::kCharacter, 30},  {"FNAME", T::kCharacter, 30},
                                    {"MIDDLE", T::kCharacter, 1},  {"PREFIX", T::kCharacter, 12},
                                    {"TITLE", T::kCharacter, 30},  {"ORG", T::kCharacter, 30},
                                    {"STREET", T::kCharacter, 40}, {"STREET2", T::kCharacter, 40},
                                    {"CITY", T::kCharacter, 30},   {"STATE", T::kCharacter, 20},
                                    {"ZIP", T::kCharacter, 10},    {"COUNTRY", T::kCharacter, 30},
                                    {"DATE", T::kCharacter, 15},   {"PHONE", T::kCharacter, 30},
                                    {"PHONE2", T::kCharacter, 30}, {"FAX", T::kCharacter, 40},
                                    {"EMAIL", T::kCharacter, 40},  {"CODES", T::kCharacter, 30},
                                    {"USER1", T::kCharacter, 40},  {"USER2", T::kCharacter, 40},
                                    {"ISDEL", T::kLogical, 1},     {"TAG", T::kCharacter, 8},
                                    {"MEMO", T::kMemo, 10}};
    xbase::FieldList list;
    for (const auto& d : kDefs) {
      xbase::FieldDef f;
      f.name = d.name;
      f.type = d.type;
      f.length = d.width;
      list.push_back(f);
    }
    return list;
  }();
  return fields;
}

// --- The generator

Generator::Generator(uint64_t seed, bool spellingVariants)
    : seed_(seed), variants_(spellingVariants) {
  (void)tables();
}

namespace {

// Names people spell more than one way, both ways. Some pairs share a
// Soundex code (Jon, John) and some do not (Catherine, Katherine), as in
// real lists.
constexpr std::pair<const char*, const char*> kSpellings[] = {
    {"John", "Jon"},          {"Smith", "Smyth"},       {"Steven", "Stephen"},
    {"Ann", "Anne"},          {"Sara", "Sarah"},        {"Brian", "Bryan"},
    {"Philip", "Phillip"},    {"Matthew", "Mathew"},    {"Catherine", "Katherine"},
    {"Jeffrey", "Geoffrey"},  {"Thompson", "Thomson"},  {"Johnson", "Jonson"},
    {"Peterson", "Petersen"}, {"Clark", "Clarke"},      {"Gray", "Grey"},
    {"Reid", "Reed"},         {"Meyer", "Meier"},       {"Allen", "Allan"},
    {"Carl", "Karl"},         {"Mohammed", "Muhammad"}, {"Elizabeth", "Elisabeth"},
};

// The other spelling of name, empty when the table has none.
std::string otherSpelling(const std::string& name) {
  // Returns the partner of the first pair that holds the name. The match is exact and
  // case-sensitive, so "JOHN" or a name not in the table gives an empty string.
  for (const auto& [a, b] : kSpellings) {
    if (name == a) return b;
    if (name == b) return a;
  }
  return {};
}

}  // namespace

// Only when variants are on: 1% of records that are neither index 0 nor a repeat pick an earlier
// index below(i) < i. They then follow that index back through repeats and variants to the person
// it shows. Example: i = 50 picks 20, 20 repeats 7, and 7 is neither, so the result is 7.
uint64_t Generator::variantTarget(uint64_t i, bool* variant) const {
  *variant = false;
  // Index 0 has no earlier record, and repeats are settled before variants, so neither can become
  // a variant.
  if (!variants_ || i == 0 || isDuplicate(i)) return i;
  Rng r(seed_, kStreamVariant, i);
  if (!r.chance(0.01)) return i;
  *variant = true;
  uint64_t cur = r.below64(i);
  // Follow repeats and variants back to the person they all show.
  for (;;) {
    uint64_t original;
    // isSpellingVariant(cur) calls variantTarget(cur) with cur < i. Every step moves to a smaller
    // index, so the chain always ends.
    if (isDuplicate(cur, &original) || isSpellingVariant(cur, &original))
      cur = original;
    else
      return cur;
  }
}

// Each call rebuilds the target's whole person record to check that it has a surname.
bool Generator::isSpellingVariant(uint64_t i, uint64_t* original) const {
  bool variant;
  const uint64_t target = variantTarget(i, &variant);
  if (!variant) return false;
  // Organisations without a person are never respelt.
  Record r;
  person(target, &r);
  // Organisation-only records have an empty LNAME.
  if (r[kLname].empty()) return false;
  if (original) *original = target;
  return true;
}

// Checks repeats before variants, the same order as generate, so this returns the index whose
// person() the record shows.
uint64_t Generator::personOf(uint64_t i) const {
  uint64_t original = i;
  if (isDuplicate(i, &original)) return original;
  if (isSpellingVariant(i, &original)) return original;
  return i;
}

void Generator::respell(uint64_t i, Record* out) const {
  auto& v = out->values;
  // Uses a stream of its own, so respelling never moves the draw that chose the variant.
  Rng r(seed_, kStreamVariant + 100, i);
  std::string first = otherSpelling(v[kFname]), last = otherSpelling(v[kLname]);
  const bool both = !first.empty() && !last.empty();
  // When only one name has another spelling, it always changes. When both do, each changes with
  // 70% chance on its own, so both, one or neither (9%) can change.
  if (!first.empty() && (!both || r.chance(0.7))) v[kFname] = first;
  if (!last.empty() && (!both || r.chance(0.7))) v[kLname] = last;
  if (first.empty() && last.empty()) {
    // A typing slip: one vowel after the first letter becomes another.
    std::string& name = v[kLname];
    static constexpr char kVowels[] = "aeiou";
    std::vector<size_t> at;
    // Only lower-case vowels from index 1 on are counted, so an all-caps surname finds none.
    // "SMITH" gets its last letter doubled to "SMITHH".
    for (size_t k = 1; k < name.size(); ++k)
      if (std::strchr(kVowels, name[k])) at.push_back(k);
    if (at.empty()) {
      name += name.back();  // Mann for Man
      return;
    }
    char& c = name[at[r.below(uint32_t(at.size()))]];
    const char* now = std::strchr(kVowels, c);
    // Adding 1..4 modulo 5 always gives a different vowel: 'a' (0) with a draw of 2 becomes
    // (0+1+2)%5 = 3, 'o'.
    c = kVowels[(now - kVowels + 1 + r.below(4)) % 5];
  }
}

// Each index rolls 1% on its own dup stream to copy a random earlier index. The walk continues
// from the target because the target may itself be a copy: i = 900 rolls to 300, 300 does not
// roll, so the original is 300. The stream restarts per index, so the same question always gets
// the same answer.
bool Generator::isDuplicate(uint64_t i, uint64_t* original, bool* caseOnly) const {
  uint64_t cur = i;
  bool first = true;
  bool caseVariant = false;
  // Follow repeats of repeats back to the person they all copy.
  for (;;) {
    if (cur == 0) break;
    Rng r(seed_, kStreamDup, cur);
    if (!r.chance(0.01)) break;
    uint64_t target = r.below64(cur);
    // This draw is made at every step, but only the one for i itself sets caseOnly: a third of
    // repeats differ only in letter case.
    bool cv = r.chance(1.0 / 3.0);
    if (first) caseVariant = cv;
    first = false;
    cur = target;
  }
  // cur is still i only when i itself did not roll.
  if (cur == i) return false;
  if (original) *original = cur;
  if (caseOnly) *caseOnly = caseVariant;
  return true;
}

void Generator::person(uint64_t i, Record* out) const {
  const Tables& t = tables();
  Rng r(seed_, kStreamPerson, i);
  Rng names(seed_, kStreamPerson + 100, i);
  auto& v = out->values;
  // The Record is reused between calls, so stale values are cleared. DATE, ISDEL, TAG and MEMO are
  // left for ownFields, which resets them itself.
  for (int f = 0; f < kFieldCount; ++f)
    if (f != kDate && f != kIsdel && f != kTag && f != kMemo) v[f].clear();

  // Where: US (pool or spread), Canada, abroad, blank or malformed ZIP.
  int areaCode = 201 + static_cast<int>(r.below(780));
  if (areaCode % 100 == 11) areaCode += 1;
  // 2.5% Canada, 0.5% abroad, 97% US.
  double where = r.unit();
  std::string city;
  if (where < 0.025) {
    const Province& p = kProvinces[t.pickProvince(r)];
    std::string& z = v[kZip];
    // Postal codes take the form letter digit letter, blank, digit letter digit, such as "K2P
    // 4B7". The first letter comes from the province and the others from these 20 letters.
    static constexpr char kPostal[] = "ABCEGHJKLMNPRSTVWXYZ";
    z.push_back(
        p.letters[r.below(static_cast<uint32_t>(std::char_traits<char>::length(p.letters)))]);
    z.push_back(static_cast<char>('0' + r.below(10)));
    z.push_back(kPostal[r.below(20)]);
    z.push_back(' ');
    z.push_back(static_cast<char>('0' + r.below(10)));
    z.push_back(kPostal[r.below(20)]);
    z.push_back(static_cast<char>('0' + r.below(10)));
    city = p.cities[r.below(5)];
    v[kState] = p.code;
    v[kCountry] = r.chance(0.9) ? "Canada" : "CANADA";
  } else if (where < 0.030) {
    const Abroad& a = r.pick(kAbroad);
    v[kZip] = a.zip;
    city = a.city;
    v[kState] = a.state;
    v[kCountry] = a.country;
    v[kPhone] = a.phone;
  } else {
    int st;
    uint32_t zip5;
    // 65% of US records take a ZIP from the shared pool, where low indices are much more likely,
    // so many records share a ZIP; the rest spread by state weight.
    if (r.chance(0.65)) {
      const auto& pz = t.zips[t.pool.pick(r)];
      st = pz.state;
      zip5 = pz.zip;
    } else {
      st = t.pickState(r);
      zip5 = static_cast<uint32_t>(r.range(kStates[st].lo, kStates[st].hi)) * 100 + r.below(100);
    }
    city = kCities[mix64(zip5 * 7919ULL + 17) % std::size(kCities)];
    std::string& z = v[kZip];
    appendNumber(&z, zip5, 5);
    double zu = r.unit();
    // Shares of all records: ZIP+4 14%, blank 1.5%, malformed 1%.
    if (zu < 0.148) {
      z += "-";
      appendNumber(&z, r.below(10000), 4);
    } else if (zu < 0.164) {
      z.clear();
    } else if (zu < 0.175) {
      malformZip(r, &z);
    }
    double su = r.unit();
    // 97.5% get the right code, 1% a wrong state, 0.6% a lower-case code, and 0.5% the full name.
    // The remaining 0.4% keep STATE blank.
    if (su < 0.975) {
      v[kState] = kStates[st].code;
    } else if (su < 0.985) {
      // An offset of 1..kStateCount-1, wrapped, never lands on st. The last state (index 50) with
      // a draw of 0 wraps to index 0.
      v[kState] = kStates[(st + 1 + static_cast<int>(r.below(kStateCount - 1))) % kStateCount].code;
    } else if (su < 0.991) {
      v[kState] = kStates[st].code;
      changeCase(&v[kState], false);
    } else if (su < 0.996) {
      v[kState] = kStates[st].name;
    }
    // COUNTRY stays blank for 92% of US records.
    double cu = r.unit();
    if (cu < 0.05)
      v[kCountry] = "USA";
    else if (cu < 0.08)
      v[kCountry] = "United States";
  }
  v[kCity] = city;

  // Who.
  bool orgOnly = r.chance(0.02);
  bool female = r.chance(0.52);
  std::string first;
  if (!orgOnly) {
    // Names come from the names stream, kept apart from r, which drives the address and the flags.
    v[kLname] = surname(names);
    first = female ? kFemaleNames[t.female.pick(names)] : kMaleNames[t.male.pick(names)];
    v[kFname] = first;
    if (r.chance(0.4)) v[kMiddle] = std::string(1, static_cast<char>('A' + r.below(26)));
    if (r.chance(0.4)) v[kPrefix] = female ? r.pick(kFemalePrefix) : r.pick(kMalePrefix);
    if (r.chance(0.25)) v[kTitle] = r.pick(kTitles);
    // 1% of people have both names in capitals.
    if (r.chance(0.01)) {
      changeCase(&v[kLname], true);
      changeCase(&v[kFname], true);
    }
  }
  // Organisation-only records always get an organisation; other records get one 30% of the time.
  if (orgOnly || r.chance(0.30)) v[kOrg] = organisation(names, city);

  v[kStreet] = streetLine(r);
  if (r.chance(0.15)) v[kStreet2] = street2Line(r, names);

  // Skipped for records abroad, which already carry a fixed phone.
  if (v[kPhone].empty() && r.chance(0.70)) v[kPhone] = phoneNumber(r, areaCode);
  // The second phone keeps the main area code 70% of the time; otherwise range(0, 780) gives any
  // code from 201 to 981.
  if (r.chance(0.20)) v[kPhone2] = phoneNumber(r, r.chance(0.7) ? areaCode : 201 + r.range(0, 780));
  if (r.chance(0.12)) v[kFax] = phoneNumber(r, areaCode);
  if (r.chance(0.45)) {
    std::string local;
    if (!orgOnly) {
      // Folded names feed the local part. Case 1 for Mary O’Brien gives "mobrien".
      std::string f = asciiFold(first), l = asciiFold(v[kLname]);
      switch (r.below(4)) {
        case 0:
          local = f + "." + l;
          break;
        case 1:
          local = f.substr(0, 1) + l;
          break;
        case 2:
          local = f + l.substr(0, 1);
          break;
        default:
          local = f + "_" + l;
          // The number is 0..99 without padding: "mary_obrien7".
          appendNumber(&local, r.below(100));
      }
    } else {
      static constexpr const char* kBoxes[] = {"info", "office", "sales", "contact", "admin"};
      local = r.pick(kBoxes);
    }
    std::string domain = r.pick(kDomains);
    if (!v[kOrg].empty() && r.chance(0.5)) {
      // The organisation's first word, folded, can replace the free-mail domain: "Summit Hardware"
      // gives "summit.com". A word that folds to nothing keeps the free-mail domain.
      std::string o = asciiFold(v[kOrg].substr(0, v[kOrg].find(' ')));
      if (!o.empty()) domain = o + ".com";
    }
    if (r.chance(0.03)) changeCase(&local, true);
    v[kEmail] = local + "@" + domain;
  }
  if (r.chance(0.60)) {
    uint32_t u = r.below(100);
    // One to four letters are drawn, with odds of 50/30/15/5%.
    int n = u < 50 ? 1 : u < 80 ? 2 : u < 95 ? 3 : 4;
    std::string& c = v[kCodes];
    for (int k = 0; k < n; ++k) {
      // Letters repeated in kCodeLetters are picked more often; sizeof - 1 leaves out the closing
      // NUL. A letter already present is not added again, so the result can be shorter than n.
      char letter = kCodeLetters[r.below(sizeof kCodeLetters - 1)];
      if (c.find(letter) == std::string::npos) c.push_back(letter);
    }
    std::sort(c.begin(), c.end());
    if (r.chance(0.04)) changeCase(&c, false);
  }
  if (r.chance(0.15)) v[kUser1] = comment(r, names);
  if (r.chance(0.08)) v[kUser2] = comment(r, names);
}

// Uses its own stream per index, so repeats and variants still get their own date, flags, tag and
// memo.
void Generator::ownFields(uint64_t i, Record* out) const {
  Rng r(seed_, kStreamOwn, i);
  auto& v = out->values;
  v[kDate].clear();
  v[kTag].clear();
  v[kMemo].clear();
  // 75% of records have a date; 0.3% of those get a date that cannot exist.
  if (r.chance(0.75)) {
    if (r.chance(0.003)) {
      v[kDate] = r.pick(kImpossibleDates);
    } else {
      static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
      int year = r.range(1985, 2024);
      int month = r.range(1, 12);
      bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
      // The day is bounded by the month's length, with February 29 only in leap years (2000
      // counts, as it divides by 400). 2004-02-29 is stored as 20040229.
      int day = r.range(1, kDays[month - 1] + (month == 2 && leap ? 1 : 0));
      appendNumber(&v[kDate], static_cast<uint64_t>(year * 10000 + month * 100 + day), 8);
    }
  }
  // Stored as text "T" or "F"; appendRecord turns it into a logical.
  v[kIsdel] = r.chance(0.05) ? "T" : "F";
  if (r.chance(0.08)) v[kTag] = r.pick(kTags);

  // 87% have no memo, 12% have 1..5 lines, 0.7% have 6..20 lines, and 0.3% grow to a byte target
  // of 2048..12288.
  double m = r.unit();
  size_t lines = 0;
  size_t targetBytes = 0;
  if (m < 0.87) {
  } else if (m < 0.99) {
    lines = 1 + r.below(5);
  } else if (m < 0.997) {
    lines = 6 + r.below(15);
  } else {
    targetBytes = 2048 + r.below(10241);
  }
  std::string& memo = v[kMemo];
  auto addLine = [&] {
    // Lines are joined with CR LF.
    if (!memo.empty()) memo += "\r\n";
    memo += r.pick(kMemoSentences);
    if (r.chance(0.4)) {
      memo += " ";
      memo += r.pick(kMemoSentences);
    }
  };
  for (size_t k = 0; k < lines; ++k) addLine();
  while (memo.size() < targetBytes) addLine();
}

// Repeats take priority over spelling variants; ownFields always runs last, so the per-index
// fields are never copied from the original person.
void Generator::generate(uint64_t i, Record* out) const {
  uint64_t original = 0;
  bool caseOnly = false;
  if (isDuplicate(i, &original, &caseOnly)) {
    person(original, out);
    if (caseOnly) {
      // The same person typed again with the caps lock in another state.
      auto& v = out->values;
      Rng r(seed_, kStreamDup + 100, i);
      bool upper = r.chance(0.5);
      // Organisation-only copies have no surname, so their organisation changes case instead.
      int target = !v[kLname].empty() ? kLname : kOrg;
      std::string before = v[target];
      changeCase(&v[target], upper);
      // If the first case change did nothing, such as "SMITH" to upper, the opposite one is tried,
      // giving "smith". If neither changes the value, the street is changed instead, so a
      // case-only repeat usually differs from its original.
      if (v[target] == before) changeCase(&v[target], !upper);
      if (v[target] == before) {
        std::string street = v[kStreet];
        changeCase(&v[kStreet], !upper);
        if (v[kStreet] == street) changeCase(&v[kStreet], upper);
      }
      if (target == kLname && r.chance(0.5)) changeCase(&v[kFname], upper);
    }
  } else if (uint64_t target; isSpellingVariant(i, &target)) {
    person(target, out);
    respell(i, out);
  } else {
    person(i, out);
  }
  ownFields(i, out);

  const auto& fields = addressFields();
  for (int f = 0; f < kFieldCount; ++f) {
    // The memo is longer than its width of 10, which is the size of its block pointer, and ISDEL
    // is always "T" or "F".
    if (f == kMemo || f == kIsdel) continue;
    std::string& s = out->values[f];
    // fit runs before sanitizeQuotes, so a cut that leaves an odd quote is still cleaned.
    fit(&s, fields[f].length);
    sanitizeQuotes(&s);
  }
}

// --- CSV

xbase::Status appendCsvLine(const Record& r, std::string* out) {
  // Each UTF-8 value is converted to Windows-1252, the same code page as the table. A value that
  // fails to convert ends the line with that status.
  const xbase::CodePage& cp = xbase::CodePage::windows1252();
  std::string bytes;
  for (int f = 0; f < kCsvFieldCount; ++f) {
    if (f) out->push_back(',');
    xbase::Status s = cp.encode(r.values[f], &bytes);
    if (!s) return s;
    // Only values with a comma are quoted. sanitizeQuotes has removed every quote from such
    // values, so no quotes need doubling.
    if (bytes.find(',') != std::string::npos) {
      out->push_back('"');
      out->append(bytes);
      out->push_back('"');
    } else {
      out->append(bytes);
    }
  }
  out->append("\r\n");
  return xbase::Status::ok();
}

xbase::Status writeCsv(const std::string& path, const Generator& gen, uint64_t n) {
  // The file is closed by the unique_ptr on every early return.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!f) return xbase::Status::ioError("cannot create " + path);
  std::string buf;
  Record r;
  for (uint64_t i = 0; i < n; ++i) {
    gen.generate(i, &r);
    xbase::Status s = appendCsvLine(r, &buf);
    if (!s) return s;
    // Output is written in chunks of about 1 MiB and once more after the last record. With n = 0
    // the file is created empty.
    if (buf.size() >= (1u << 20) || i + 1 == n) {
      if (std::fwrite(buf.data(), 1, buf.size(), f.get()) != buf.size())
        return xbase::Status::ioError("cannot write " + path);
      buf.clear();
    }
  }
  // release() hands the file to fclose, so a failed close is reported and the unique_ptr does not
  // close it again.
  if (std::fclose(f.release()) != 0) return xbase::Status::ioError("cannot write " + path);
  return xbase::Status::ok();
}

void splitCsvLine(std::string_view line, std::array<std::string, kCsvFieldCount>* values,
                  int* count) {
  // Reverses appendCsvLine and also accepts doubled quotes. `a,"b,c",d` gives "a", "b,c", "d" with
  // count 3. A trailing comma gives an empty last field, an empty line gives one empty field, and
  // fields past kCsvFieldCount are ignored.
  int n = 0;
  size_t i = 0;
  for (auto& v : *values) v.clear();
  while (n < kCsvFieldCount) {
    std::string& v = (*values)[n];
    // A quoted value runs to the first quote that is not doubled; the quotes themselves are not
    // kept.
    if (i < line.size() && line[i] == '"') {
      ++i;
      while (i < line.size()) {
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            v.push_back('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        v.push_back(line[i++]);
      }
      // Anything between the closing quote and the comma belongs to the value.
      while (i < line.size() && line[i] != ',') v.push_back(line[i++]);
    } else {
      size_t e = line.find(',', i);
      if (e == std::string_view::npos) e = line.size();
      v.assign(line.substr(i, e - i));
      i = e;
    }
    ++n;
    // Stops when the line ends right after a value, so count is the number of fields actually
    // seen.
    if (i >= line.size()) break;
    ++i;  // the comma
  }
  *count = n;
}

// --- Tables

FieldMap mapFields(const xbase::Table& table) {
  FieldMap m;
  const auto& fields = addressFields();
  // Columns are found by name, so the table may order or omit fields. appendRecord skips a field
  // whose index is negative.
  for (int f = 0; f < kFieldCount; ++f) m.index[f] = table.fieldIndex(fields[f].name);
  return m;
}

xbase::Status createAddressTable(const std::string& path) {
  xbase::CreateOptions options;
  // Code page 1252 matches the encoding used for CSV output.
  options.codePage = 1252;
  return xbase::Table::create(path, addressFields(), options);
}

xbase::Status appendRecord(xbase::Table* table, const FieldMap& map, const Record& r) {
  // append() starts a new record; any failing step cancels it, so no half-filled row is posted.
  // post() commits the row.
  xbase::Status s = table->append();
  if (!s) return s;
  for (int f = 0; f < kFieldCount; ++f) {
    int idx = map.index[f];
    if (idx < 0) continue;
    const std::string& v = r.values[f];
    if (f == kIsdel) {
      // Only "T" is true; any other text is stored as false.
      s = table->setLogical(idx, v == "T");
    } else if (f == kMemo) {
      // An empty memo is not written.
      if (!v.empty()) s = table->setMemo(idx, v);
    } else {
      s = table->setText(idx, v);
    }
    if (!s) {
      table->cancel();
      return s;
    }
  }
  // The deleted flag is set only after every field has been written.
  if (r.deleted()) {
    s = table->markDeleted(true);
    if (!s) {
      table->cancel();
      return s;
    }
  }
  return table->post();
}

// Fills indices first..first+n-1, so a table can be filled in chunks whose rows match CSV rows of
// the same index. Stops at the first error.
xbase::Status fillTable(xbase::Table* table, const Generator& gen, uint64_t n, uint64_t first) {
  FieldMap map = mapFields(*table);
  Record r;
  for (uint64_t i = first; i < first + n; ++i) {
    gen.generate(i, &r);
    xbase::Status s = appendRecord(table, map, r);
    if (!s) return s;
  }
  return xbase::Status::ok();
}

xbase::Status writeDbf(const std::string& path, const Generator& gen, uint64_t n) {
  xbase::Status s = createAddressTable(path);
  if (!s) return s;
  std::unique_ptr<xbase::Table> table;
  s = xbase::Table::open(path, {}, &table);
  if (!s) return s;
  // close() runs whether or not the fill succeeded. The fill's error is returned first; otherwise
  // the close status is returned.
  s = fillTable(table.get(), gen, n);
  xbase::Status c = table->close();
  return s ? c : s;
}

}  // namespace addrgen
