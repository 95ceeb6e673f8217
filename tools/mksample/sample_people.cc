/*
 * Builds the records of the sample address file from a fixed-seed Dice and the word lists below.
 * samplePeople makes 192 people and then one record for each entry of kBareOrganisations;
 * fillAddress, memo and the small helpers draw the addresses, phones, dates and memos. One Dice is
 * passed by reference through every call, so the sequence of rolls alone fixes the output. Adding,
 * removing or reordering any roll, or any entry of a list that is picked from, changes every
 * record drawn after it. A field a record does not draw is simply absent from its hash.
 */
#include "sample_people.h"

#include <QStringList>
#include <cstdint>

namespace mksample {
namespace {

// A small fixed-seed generator, so the file comes out byte for byte the same
// on every build.
class Dice {
 public:
  // Advances the 64-bit state by a multiply and add, which wraps modulo 2^64 as unsigned
  // arithmetic does, then reduces bits 33 and up to the range 0 to n-1. n must be positive,
  // because a modulo by zero is undefined.
  int roll(int n) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return int((state_ >> 33) % uint64_t(n));
  }
  // Of the 100 possible rolls, exactly percent of them fall below the threshold. For example,
  // chance(35) is true for the rolls 0 to 34.
  bool chance(int percent) { return roll(100) < percent; }
  template <typename T>
  const T& pick(const QList<T>& list) {
    // The list must not be empty, since roll needs a positive size and at() needs a valid index.
    return list.at(roll(int(list.size())));
  }
  // Each character is '0' plus a roll of 10, so digits(2) gives a string such as "07", with
  // leading zeros kept.
  QString digits(int count) {
    QString s;
    for (int i = 0; i < count; ++i) s += QChar('0' + roll(10));
    return s;
  }

 private:
  // This is the seed. Changing it reshuffles every record of the sample.
  uint64_t state_ = 19970315;
};

// Every name below is invented for this file. Some carry letters of
// Windows-1252 beyond ASCII so that the sample shows them.
const QStringList kWomen = {
    "Abigail", "Agnes",    "Amélie",  "Beatrix", "Brenda",  "Camille",    "Cecily",  "Chloé",
    "Dagny",   "Dolores",  "Eleanor", "Estelle", "Flora",   "Gretchen",   "Harriet", "Ingrid",
    "Jolene",  "Katrine",  "Lucinda", "Mabel",   "Marisol", "Maude",      "Noémie",  "Olive",
    "Phoebe",  "Rosalind", "Sybil",   "Thora",   "Ulrike",  "Wilhelmina", "Zelda",   "Zoë"};
// Whether a record draws from this list or from kWomen is decided by the same roll that later
// picks between the two prefix lists.
const QStringList kMen = {"Adrián",  "Albert",  "Arne",    "Bernard",  "Björn",  "Calvin",
                          "Clement", "Delbert", "Edmund",  "Elías",    "Ferris", "Frédéric",
                          "Gideon",  "Gunnar",  "Hector",  "Ivo",      "Jasper", "José",
                          "Jürgen",  "Lionel",  "Mathias", "Nestor",   "Odell",  "Osvaldo",
                          "Quentin", "Rufus",   "Søren",   "Thaddeus", "Vernon", "Yves"};

// Some surnames carry an apostrophe or a hyphen. asciiFold drops these when it builds the e-mail
// address.
const QStringList kLastNames = {
    "Abernathy", "Ashgrove",  "Bellweather", "Birchall",    "Brannigan",   "Castellano",
    "Crowfoot",  "Dahlberg",  "Delacroix",   "Dunmore",     "Eckhart",     "Fairbanks",
    "Fenwick",   "Gallardo",  "Garrow",      "Haverford",   "Holmquist",   "Ibáñez",
    "Jessup",    "Kettering", "Kowalczyk",   "Lindqvist",   "Lockridge",   "Maclaren",
    "Marchetti", "Müller",    "Norcross",    "Nyström",     "Ordóñez",     "Pemberton",
    "Peña",      "Quimby",    "Radcliffe",   "Rasmussen",   "Saltonstall", "Schäfer",
    "Sørensen",  "Thibodeau", "Tremblay",    "Underhill",   "Vance",       "Wexford",
    "Whitcombe", "Yardley",   "Zúñiga",      "O'Hallorann", "Brontë-Hale", "Løvland"};

// These lists are picked with the same woman flag as the first name, so a record never mixes a
// first name from one list with a prefix from the other.
const QStringList kWomensPrefixes = {"Ms.", "Mrs.", "Miss", "Dr.", "Prof.", "Rev."};
const QStringList kMensPrefixes = {"Mr.", "Dr.", "Prof.", "Rev.", "Hon."};

const QStringList kTitles = {
    "Director", "Office Manager", "Treasurer",   "Librarian", "Sales Representative",
    "Pastor",   "Chief Engineer", "Coordinator", "Editor",    "Principal",
    "Buyer",    "Volunteer Lead"};

const QStringList kOrganisations = {
    "Juniper Hollow Press", "Tidewater Canoe Club",     "Maple Ridge Elementary",
    "Northgate Hardware",   "Café Belle Époque",        "Ironwood Surveying",
    "Blue Heron Books",     "Prairie Sky Credit Union", "Lakeshore Quilters' Guild",
    "Copperline Electric",  "Société des Amis du Port", "Riverbend Veterinary"};

// Organisations kept without a person: the name fields stay empty.
const QStringList kBareOrganisations = {
    "Friends of Elm Park Library",    "Harborview Food Pantry", "Pine Street Community Choir",
    "Cedar Falls Historical Society", "Ridgeway Little League", "Les Éditions du Nord",
    "Westfield Garden Club",          "Old Mill Co-operative"};

// Each street line is a number from 1 to 9899, a name from this list and a kind from kStreetKinds,
// for example "412 Alder St".
const QStringList kStreets = {"Alder",   "Birch",      "Chestnut",          "Dogwood",
                              "Elm",     "Foxglove",   "Granite",           "Hawthorn",
                              "Juniper", "Kingfisher", "Lantern",           "Millrace",
                              "Orchard", "Quarry",     "Rookery",           "Sumac",
                              "Thistle", "Willow",     "Rue Sainte-Thérèse"};
const QStringList kStreetKinds = {"St", "Ave", "Rd", "Ln", "Dr", "Ct", "Way", "Blvd"};
// Roughly one address in five gets one of these as STREET2.
const QStringList kSecondLines = {"Apt 2B",  "Suite 140", "Unit 7", "PO Box 512",
                                  "Floor 3", "Bldg C",    "Rm 204"};

// Each entry holds only the leading part of a postal code. postalCode or zipCode adds the rest,
// chosen by canada.
struct Place {
  const char* city;
  const char* state;
  const char* postal;  // US: the ZIP's first three digits; Canada: the first three characters
  bool canada;
};

// Real place names with made-up codes of the right shape.
const QList<Place> kPlaces = {
    {"Burlington", "VT", "054", false},   {"Portsmouth", "NH", "038", false},
    {"Bangor", "ME", "044", false},       {"Worcester", "MA", "016", false},
    {"Providence", "RI", "029", false},   {"New Haven", "CT", "065", false},
    {"Albany", "NY", "122", false},       {"Trenton", "NJ", "086", false},
    {"Scranton", "PA", "185", false},     {"Dover", "DE", "199", false},
    {"Annapolis", "MD", "214", false},    {"Roanoke", "VA", "240", false},
    {"Asheville", "NC", "288", false},    {"Savannah", "GA", "314", false},
    {"Tallahassee", "FL", "323", false},  {"Mobile", "AL", "366", false},
    {"Knoxville", "TN", "379", false},    {"Lexington", "KY", "405", false},
    {"Dayton", "OH", "454", false},       {"Ann Arbor", "MI", "481", false},
    {"Bloomington", "IN", "474", false},  {"Peoria", "IL", "616", false},
    {"Madison", "WI", "537", false},      {"Duluth", "MN", "558", false},
    {"Dubuque", "IA", "520", false},      {"Springfield", "MO", "658", false},
    {"Fargo", "ND", "581", false},        {"Rapid City", "SD", "577", false},
    {"Lincoln", "NE", "685", false},      {"Wichita", "KS", "672", false},
    {"Tulsa", "OK", "741", false},        {"Amarillo", "TX", "791", false},
    {"Shreveport", "LA", "711", false},   {"Little Rock", "AR", "722", false},
    {"Santa Fe", "NM", "875", false},     {"Flagstaff", "AZ", "860", false},
    {"Boulder", "CO", "803", false},      {"Laramie", "WY", "820", false},
    {"Missoula", "MT", "598", false},     {"Boise", "ID", "837", false},
    {"Provo", "UT", "846", false},        {"Reno", "NV", "895", false},
    {"Eugene", "OR", "974", false},       {"Spokane", "WA", "992", false},
    {"Fresno", "CA", "937", false},       {"Juneau", "AK", "998", false},
    {"Hilo", "HI", "967", false},         {"Charleston", "WV", "253", false},
    {"Columbia", "SC", "292", false},     {"Jackson", "MS", "392", false},
    {"Halifax", "NS", "B3H", true},       {"Moncton", "NB", "E1C", true},
    {"Charlottetown", "PE", "C1A", true}, {"St. John's", "NL", "A1C", true},
    {"Québec", "QC", "G1R", true},        {"Trois-Rivières", "QC", "G9A", true},
    {"Kingston", "ON", "K7L", true},      {"Thunder Bay", "ON", "P7B", true},
    {"Brandon", "MB", "R7A", true},       {"Saskatoon", "SK", "S7K", true},
    {"Red Deer", "AB", "T4N", true},      {"Kelowna", "BC", "V1Y", true},
    {"Whitehorse", "YT", "Y1A", true},    {"Yellowknife", "NT", "X1A", true}};

// Roughly 40% of people get one of these as CODES. Some entries contain commas or spaces. Every
// record in kBareOrganisations gets CODES "ORG" instead.
const QStringList kCodes = {"VIP", "XMAS", "NEWS",       "DONOR",  "B2B",    "CLUB-97",
                            "A",   "A,B",  "X MAS NEWS", "MEMBER", "LAPSED", "PRESS"};

// USER1 and USER2 are drawn from this same list independently, so a record can carry the same
// comment in both.
const QStringList kComments = {"Prefers mail to e-mail",      "Met at the spring fair",
                               "Sends a card every year",     "Ask about the reunion",
                               "Large-print letters, please", "Referred by a neighbour",
                               "Do not call before 9",        "Pays by cheque"};

// memo() draws one to three of these lines with repeats allowed and joins them with CR LF.
const QStringList kMemoLines = {"Called about the newsletter; wants two copies.",
                                "Moved from the old address in the spring.",
                                "Birthday in October. Likes handwritten notes.",
                                "Volunteered at the book sale: very helpful.",
                                "Owes for last year's dues; reminded once.",
                                "Spells her name with the accent: please keep it.",
                                "Met at the harvest supper.",
                                "Wants to be taken off the Christmas list after this year."};

// Each letter is 'A' plus a roll of 26, so the letters are always upper-case ASCII.
QString letters(Dice& dice, int count) {
  QString s;
  for (int i = 0; i < count; ++i) s += QChar('A' + dice.roll(26));
  return s;
}

// Canadian postal codes alternate letter and digit: A1A 1A1.
QString postalCode(Dice& dice, const char* area) {
  // The three-character area gets a space and then digit, letter, digit. For example, "B3H" could
  // become "B3H 4K7".
  return QString::fromUtf8(area) + ' ' + dice.digits(1) + letters(dice, 1) + dice.digits(1);
}

// The three-digit prefix plus two digits makes a five-digit ZIP, such as "054" becoming "05412".
// With a 35% chance a hyphen and four more digits follow, as in "05412-3087".
QString zipCode(Dice& dice, const char* prefix) {
  QString zip = QString::fromUtf8(prefix) + dice.digits(2);
  if (dice.chance(35)) zip += '-' + dice.digits(4);
  return zip;
}

// The area is a three-digit number that fillAddress draws once per address, so PHONE, PHONE2 and
// FAX of one record share it.
QString phone(Dice& dice, const QString& area) {
  // 555-01xx numbers are set aside for fiction.
  return QStringLiteral("(%1) 555-01%2").arg(area, dice.digits(2));
}

// Builds the local part of an e-mail address. NFD splits an accented letter into its base letter
// and a combining mark. The mark is neither a letter nor a number, so only the lower-cased ASCII
// base is kept: "Zoë" becomes "zoe". Apostrophes, hyphens and spaces are dropped, so "O'Hallorann"
// gives "ohallorann" and "Brontë-Hale" gives "brontehale". A non-ASCII letter that NFD leaves
// whole is dropped too, unless it is one of the two characters tested here, which become 'o'.
QString asciiFold(const QString& s) {
  QString out;
  for (QChar c : s.normalized(QString::NormalizationForm_D)) {
    if (c.isLetterOrNumber() && c.unicode() < 128)
      out += c.toLower();
    else if (c == QChar(0x00F8) || c == QChar(0x00D8))
      out += 'o';
  }
  return out;
}

// Gives an eight-digit YYYYMMDD string. The year runs from 1990 to 2001 and the month and day are
// zero-padded to two places. The day stops at 28, so every date drawn exists whatever the month.
QString date(Dice& dice) {
  return QStringLiteral("%1%2%3")
      .arg(1990 + dice.roll(12))
      .arg(1 + dice.roll(12), 2, 10, QChar('0'))
      .arg(1 + dice.roll(28), 2, 10, QChar('0'));
}

// Fills STREET, CITY, STATE, ZIP and PHONE on every call. STREET2, PHONE2 and FAX each appear only
// by chance. COUNTRY is always "Canada" for a Canadian place but "USA" in only about 30% of US
// addresses, so US records often leave it blank.
void fillAddress(Dice& dice, QHash<QString, QString>& f) {
  const Place& place = dice.pick(kPlaces);
  f["STREET"] = QStringLiteral("%1 %2 %3")
                    .arg(1 + dice.roll(9899))
                    .arg(dice.pick(kStreets), dice.pick(kStreetKinds));
  if (dice.chance(20)) f["STREET2"] = dice.pick(kSecondLines);
  f["CITY"] = QString::fromUtf8(place.city);
  f["STATE"] = QString::fromUtf8(place.state);
  if (place.canada) {
    f["ZIP"] = postalCode(dice, place.postal);
    f["COUNTRY"] = "Canada";
  } else {
    f["ZIP"] = zipCode(dice, place.postal);
    if (dice.chance(30)) f["COUNTRY"] = "USA";
  }
  // The area code runs from 200 to 989, and all the numbers drawn below reuse it.
  const QString area = QString::number(200 + dice.roll(790));
  f["PHONE"] = phone(dice, area);
  if (dice.chance(25)) f["PHONE2"] = phone(dice, area);
  if (dice.chance(15)) f["FAX"] = phone(dice, area);
}

// count runs from 1 to 3. The picks are independent, so a memo can repeat a line.
QString memo(Dice& dice) {
  QStringList lines;
  const int count = 1 + dice.roll(3);
  for (int i = 0; i < count; ++i) lines << dice.pick(kMemoLines);
  return lines.join("\r\n");
}

}  // namespace

// Builds 192 people followed by the 8 entries of kBareOrganisations, which gives 200 records in a
// fixed order. The organisations are drawn after all the people from the same Dice, so their
// addresses depend on every roll made in the loop above.
QList<SampleRecord> samplePeople() {
  Dice dice;
  QList<SampleRecord> records;
  for (int i = 0; i < 192; ++i) {
    SampleRecord r;
    QHash<QString, QString>& f = r.fields;
    // This one flag picks both the first-name list and, when a prefix is drawn, the prefix list
    // that matches it.
    const bool woman = dice.chance(50);
    f["FNAME"] = dice.pick(woman ? kWomen : kMen);
    f["LNAME"] = dice.pick(kLastNames);
    if (dice.chance(40)) f["MIDDLE"] = QString(QChar('A' + dice.roll(26)));
    if (dice.chance(45)) f["PREFIX"] = dice.pick(woman ? kWomensPrefixes : kMensPrefixes);
    // ORG and TITLE are drawn together or not at all.
    if (dice.chance(35)) {
      f["ORG"] = dice.pick(kOrganisations);
      f["TITLE"] = dice.pick(kTitles);
    }
    fillAddress(dice, f);
    if (dice.chance(60)) {
      f["EMAIL"] = asciiFold(f["FNAME"]) + '.' + asciiFold(f["LNAME"]) + "@example.com";
    }
    if (dice.chance(40)) f["CODES"] = dice.pick(kCodes);
    if (dice.chance(25)) f["USER1"] = dice.pick(kComments);
    if (dice.chance(10)) f["USER2"] = dice.pick(kComments);
    if (dice.chance(80)) f["DATE"] = date(dice);
    if (dice.chance(15)) r.memo = memo(dice);
    records << r;
  }
  // Only ORG, the address fields and CODES are set, so the name fields stay absent as the comment
  // on kBareOrganisations says. Half of these records also get a memo.
  for (const QString& org : kBareOrganisations) {
    SampleRecord r;
    r.fields["ORG"] = org;
    fillAddress(dice, r.fields);
    r.fields["CODES"] = "ORG";
    if (dice.chance(50)) r.memo = memo(dice);
    records << r;
  }
  return records;
}

}  // namespace mksample
