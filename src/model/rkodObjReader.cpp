/*
 * Reads the accepted OBJ subset into an rkodModel in two passes over the same text. The first pass
 * counts vertices, normals, texture coordinates and triangles, and refuses unknown or oversize
 * words. The arrays are then sized from those counts, with entry 0 unused. The second pass fills
 * the arrays, builds triangles and groups, and checks every face index against the counts. ObjText
 * is the cursor both passes share; it is rewound for each pass and keeps the line number that
 * refusals report. rkodLoadObjFile wraps this with file reading and with reporting through the
 * prompter.
 */
#include "model/rkodObjReader.h"

#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/TextFormat.h"
#include "platform/WholeFileReading.h"

#include <new>
#include <optional>

namespace {

// Longer words are outside the format; a line is refused rather than cut.
constexpr std::size_t MaxWord = 127;
// Keeps every count, plus the unused entry 0, well inside the index type.
constexpr std::uint32_t MaxElements = 1u << 26;

// Blanks separate words within a line; line ends are kept out so that wordOnLine stops at them
// instead of crossing them.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// Lines end with LF, CR LF or a lone CR.
bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

// Hands out words as views into the given text, so nothing is copied; every view stays valid only
// while that text lives.
class ObjText {
public:
    explicit ObjText(std::string_view text) : text_(text) {}

    void rewind() {
        at_ = 0;
        line_ = 1;
    }
    int line() const { return line_; }

    // The next word anywhere ahead; empty at the end.
    std::string_view word() {
        // Only line ends crossed here advance line_, so empty lines and lines of blanks are passed
        // over but still counted.
        while (at_ < text_.size() && (isBlank(text_[at_]) || isLineEnd(text_[at_]))) {
            if (isLineEnd(text_[at_]))
                skipLineEnd();
            else
                ++at_;
        }
        return take();
    }

    // The next word on the current line; empty when the line has no more.
    std::string_view wordOnLine() {
        // Stops at a line end without taking it, so take() then yields an empty word and the
        // caller knows the line is done.
        while (at_ < text_.size() && isBlank(text_[at_]))
            ++at_;
        return take();
    }

    // Gives the next word on the current line back, so that it is read as a statement.
    void unread(std::string_view word) { at_ = std::size_t(word.data() - text_.data()); }

    // The rest of the current line without its line end; the line end is left to the next
    // word, which counts it.
    std::string_view restOfLine() {
        const std::size_t start = at_;
        while (at_ < text_.size() && !isLineEnd(text_[at_]))
            ++at_;
        return text_.substr(start, at_ - start);
    }

    // The line end itself is left for the next word() to cross and count.
    void skipLine() { restOfLine(); }

private:
    void skipLineEnd() {
        // A CR followed directly by LF is one line end: the CR is stepped over first, so the pair
        // adds only one to line_; a lone CR or LF also adds one.
        if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n')
            ++at_;
        ++at_;
        ++line_;
    }

    std::string_view take() {
        const std::size_t start = at_;
        // A word runs to the next blank or line end; it is empty when the cursor already stands on
        // one of these or at the end of the text.
        while (at_ < text_.size() && !isBlank(text_[at_]) && !isLineEnd(text_[at_]))
            ++at_;
        return text_.substr(start, at_ - start);
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 1;
};

// Used on the rest of an mtllib or usemtl line. Leading blanks are skipped and the name ends at
// the next blank, so "  robot.mtl extra" gives "robot.mtl"; an all-blank rest gives an empty name.
std::string firstWordOf(std::string_view rest) {
    std::size_t start = 0;
    while (start < rest.size() && isBlank(rest[start]))
        ++start;
    std::size_t end = start;
    while (end < rest.size() && !isBlank(rest[end]))
        ++end;
    return std::string(rest.substr(start, end - start));
}

enum class FaceForm { VertexNormal, VertexTextureNormal, VertexTexture, Vertex };

// Values stay as long long until inRange checks them against the counts, so a negative or
// oversized index is refused rather than wrapped into the unsigned index type; pieces the form
// lacks stay 0.
struct Corner {
    long long vertex = 0, texture = 0, normal = 0;
};

// The pieces of a face word between '/', each a whole number; `empty` marks "//".
std::optional<Corner> readCorner(std::string_view word, FaceForm form) {
    // An empty piece, or one containing a space or tab, counts as no number, whatever parseInt
    // would make of it.
    auto number = [](std::string_view piece) -> std::optional<long long> {
        if (piece.empty() || piece.find_first_of(" \t") != std::string_view::npos)
            return std::nullopt;
        return parseInt(piece);
    };
    Corner corner;
    const std::size_t first = word.find('/');
    // Vertex form: the word must be one number with no slash at all, for example "7".
    if (form == FaceForm::Vertex) {
        auto v = number(word);
        if (!v || first != std::string_view::npos)
            return std::nullopt;
        corner.vertex = *v;
        return corner;
    }
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::size_t second = word.find('/', first + 1);
    auto v = number(word.substr(0, first));
    if (!v)
        return std::nullopt;
    corner.vertex = *v;
    // For "3/5" the corner is vertex 3, texture 5; any second slash means another form, so the
    // word is refused.
    if (form == FaceForm::VertexTexture) {
        auto t = number(word.substr(first + 1));
        if (!t || second != std::string_view::npos)
            return std::nullopt;
        corner.texture = *t;
        return corner;
    }
    if (second == std::string_view::npos)
        return std::nullopt;
    auto n = number(word.substr(second + 1));
    if (!n)
        return std::nullopt;
    corner.normal = *n;
    // "3//7" arrives here with first 1 and second 2; any texture piece between the slashes would
    // set them apart and be refused.
    if (form == FaceForm::VertexNormal) {
        if (second != first + 1)
            return std::nullopt;
        return corner;
    }
    // For "3/5/7", first is 1 and second is 3, so the texture is the piece of length 1 between
    // them.
    auto t = number(word.substr(first + 1, second - first - 1));
    if (!t)
        return std::nullopt;
    corner.texture = *t;
    return corner;
}

// Decides the form from the first corner alone, and the other corners must then match it. Any "//"
// means vertex-normal even if readCorner later refuses the word. A word that fits no slash form is
// taken as Vertex and refused there if it contains a slash.
FaceForm formOf(std::string_view word) {
    if (word.find("//") != std::string_view::npos)
        return FaceForm::VertexNormal;
    if (readCorner(word, FaceForm::VertexTextureNormal))
        return FaceForm::VertexTextureNormal;
    if (readCorner(word, FaceForm::VertexTexture))
        return FaceForm::VertexTexture;
    return FaceForm::Vertex;
}

// Holds the state of one read: the group and material that faces go into, and the refusal reason
// with its line. countElements must run first and the model's arrays must be sized before
// parseElements, which writes into them by index.
class Reader {
public:
    Reader(std::string_view text, rkodModel& model) : text_(text), model_(model) {}

    bool countElements();
    bool parseElements();

    std::string problem;
    int line = 0;

private:
    // Always returns false, so a caller can return refuse(...) directly. The line recorded is
    // where the cursor stands, which is the line of the offending word.
    bool refuse(const std::string& why) {
        problem = why;
        line = text_.line();
        return false;
    }
    bool longWord(std::string_view word) { return word.size() > MaxWord; }
    bool readNumbers(float* out, int count, const char* what);
    bool readFace(bool fill);
    // Indices count from 1, as the file gives them; 0 and anything above the count are refused.
    bool inRange(long long index, std::uint32_t count) const {
        return index >= 1 && index <= (long long)count;
    }

    ObjText text_;
    rkodModel& model_;
    // Null until a pass sets the default group; readFace writes through it when filling.
    rkodGroup* group_ = nullptr;
    std::uint32_t material_ = 0;
    // Grows in both passes, including the counting pass where no triangle is stored; only the
    // counting pass checks it against MaxElements.
    std::uint32_t triangles_ = 0;
};

// Reads exactly count words from the current line into out, and leaves any further words for the
// caller. A word that parseFloat does not accept refuses with the statement's name.
bool Reader::readNumbers(float* out, int count, const char* what) {
    for (int i = 0; i < count; ++i) {
        const std::string_view word = text_.wordOnLine();
        if (longWord(word))
            return refuse("a word longer than 127 characters");
        const auto value = parseFloat(word);
        if (!value)
            return refuse(std::string(what) + " needs " + formatInt(count) + " numbers");
        out[i] = *value;
    }
    return true;
}

// With fill false it only counts triangles; with fill true it also checks each index and stores
// the triangle in the model and in the current group. A face of n corners gives n − 2 triangles:
// "f 1 2 3 4 5" yields (1,2,3), (1,3,4), (1,4,5).
bool Reader::readFace(bool fill) {
    const std::string_view firstWord = text_.wordOnLine();
    if (longWord(firstWord))
        return refuse("a word longer than 127 characters");
    const FaceForm form = formOf(firstWord);
    Corner corners[3];
    // A face with fewer than three corners reads empty words here, and readCorner refuses them.
    std::string_view words[3] = {firstWord, text_.wordOnLine(), text_.wordOnLine()};
    for (int i = 0; i < 3; ++i) {
        if (longWord(words[i]))
            return refuse("a word longer than 127 characters");
        const auto corner = readCorner(words[i], form);
        if (!corner)
            return refuse("a face needs three vertices of one form");
        corners[i] = *corner;
    }

    // Counts before the fill check so that both passes see the same number of triangles; indices
    // the form does not give stay rkodUnset.
    auto makeTriangle = [&](const Corner& a, const Corner& b, const Corner& c) {
        ++triangles_;
        if (!fill)
            return true;
        rkodTriangle triangle;
        const Corner* abc[3] = {&a, &b, &c};
        for (int i = 0; i < 3; ++i) {
            const Corner& corner = *abc[i];
            if (!inRange(corner.vertex, model_.numvertices))
                return refuse("a face names a vertex that does not exist");
            triangle.vindices[i] = std::uint32_t(corner.vertex);
            if (form == FaceForm::VertexTexture || form == FaceForm::VertexTextureNormal) {
                if (!inRange(corner.texture, model_.numtexcoords))
                    return refuse("a face names a texture coordinate that does not exist");
                triangle.tindices[i] = std::uint32_t(corner.texture);
            }
            if (form == FaceForm::VertexNormal || form == FaceForm::VertexTextureNormal) {
                if (!inRange(corner.normal, model_.numnormals))
                    return refuse("a face names a normal that does not exist");
                triangle.nindices[i] = std::uint32_t(corner.normal);
            }
        }
        // The group records the triangle's position in model_.triangles, taken before the push, so
        // it names the entry about to be added.
        group_->triangles.push_back(model_.numtriangles);
        model_.triangles.push_back(triangle);
        ++model_.numtriangles;
        return true;
    };

    if (!makeTriangle(corners[0], corners[1], corners[2]))
        return false;
    // Further vertices make a fan around the first one.
    Corner first = corners[0];
    Corner previous = corners[2];
    for (;;) {
        const std::string_view word = text_.wordOnLine();
        if (word.empty())
            return true;
        if (longWord(word))
            return refuse("a word longer than 127 characters");
        const auto corner = readCorner(word, form);
        // A word that is not a corner of this form ends the face without refusing it.
        if (!corner) {
            text_.unread(word);
            return true;
        }
        if (!makeTriangle(first, previous, *corner))
            return false;
        previous = *corner;
    }
}

// The counting pass takes only the counts, the mtllib name and the groups. Faces are parsed for
// form and corner count but not checked against the counts, which are not yet known.
bool Reader::countElements() {
    text_.rewind();
    group_ = &rkodAddGroup(model_, "default");
    for (;;) {
        const std::string_view keyword = text_.word();
        if (keyword.empty())
            break;
        // A comment is skipped whole, however long its words.
        if (keyword[0] == '#') {
            text_.skipLine();
            continue;
        }
        if (longWord(keyword))
            return refuse("a word longer than 127 characters");
        switch (keyword[0]) {
        case 'v':
            // Any other v-word is refused here, which lets the filling pass treat every v-word
            // other than v and vn as vt.
            if (keyword == "v")
                ++model_.numvertices;
            else if (keyword == "vn")
                ++model_.numnormals;
            else if (keyword == "vt")
                ++model_.numtexcoords;
            else
                return refuse("unknown statement \"" + std::string(keyword) + "\"");
            text_.skipLine();
            break;
        case 'g':
            // The group name is the whole rest of the line, inner blanks included.
            group_ = &rkodAddGroup(model_, std::string(text_.restOfLine()));
            break;
        // Any keyword that begins with 'm' is taken as mtllib.
        case 'm':
            model_.mtllibname = firstWordOf(text_.restOfLine());
            break;
        case 'f':
            if (!readFace(false))
                return false;
            break;
        default: // comments, u, s, o, l and anything else
            text_.skipLine();
            break;
        }
        // Checked after each statement, so a count passes MaxElements by at most one statement
        // before it is refused; 2^26 entries plus entry 0 stay well inside uint32.
        if (model_.numvertices > MaxElements || model_.numnormals > MaxElements ||
            model_.numtexcoords > MaxElements || triangles_ > MaxElements)
            return refuse("too many elements");
    }
    return true;
}

// Relies on countElements having accepted the same text: unknown statements and overlong words
// were refused then and are not checked again. The vertex, normal and texture counters therefore
// cannot run past arrays sized from those counts.
bool Reader::parseElements() {
    text_.rewind();
    group_ = &rkodAddGroup(model_, "default");
    // A usemtl before any g sets the default group's material, and each later g starts with the
    // material last chosen.
    material_ = 0;
    std::uint32_t vertex = 0, normal = 0, texcoord = 0;
    for (;;) {
        const std::string_view keyword = text_.word();
        if (keyword.empty())
            break;
        switch (keyword[0]) {
        case 'v':
            if (keyword == "v") {
                // The pre-increment fills entries from 1 upward, leaving entry 0 unused.
                if (!readNumbers(model_.vertices[++vertex].data(), 3, "a vertex"))
                    return false;
            } else if (keyword == "vn") {
                if (!readNumbers(model_.normals[++normal].data(), 3, "a normal"))
                    return false;
            } else {
                if (!readNumbers(model_.texcoords[++texcoord].data(), 2, "a texture coordinate"))
                    return false;
            }
            // A further value, as the third of a texture coordinate, is ignored.
            text_.skipLine();
            break;
        case 'g':
            group_ = &rkodAddGroup(model_, std::string(text_.restOfLine()));
            group_->material = material_;
            break;
        case 'u':
            // Any keyword that begins with 'u' is taken as usemtl.
            material_ = rkodFindMaterial(model_, firstWordOf(text_.restOfLine()));
            group_->material = material_;
            break;
        case 'f':
            if (!readFace(true))
                return false;
            break;
        default:
            text_.skipLine();
            break;
        }
    }
    return true;
}

} // namespace

rkodReadResult rkodReadObj(std::string_view text, const std::string& name) {
    rkodReadResult result;
    auto model = std::make_unique<rkodModel>();
    model->name = name;
    Reader reader(text, *model);
    if (!reader.countElements()) {
        result.problem = reader.problem;
        result.line = reader.line;
        return result;
    }
    // Sized between the passes from the counts plus the unused entry 0. Normals and texture
    // coordinates stay empty when the file has none, which is what the model's "or empty" allows.
    model->vertices.assign(std::size_t(model->numvertices) + 1, rkodVector{0, 0, 0});
    if (model->numnormals > 0)
        model->normals.assign(std::size_t(model->numnormals) + 1, rkodVector{0, 0, 0});
    if (model->numtexcoords > 0)
        model->texcoords.assign(std::size_t(model->numtexcoords) + 1, {0, 0});
    if (!reader.parseElements()) {
        result.problem = reader.problem;
        result.line = reader.line;
        return result;
    }
    // This refusal and the next come after parsing, so they carry no line; line stays 0.
    if (model->numvertices == 0) {
        result.problem = "no vertex";
        return result;
    }
    bool allEqual = true;
    // Compares each vertex with vertex 1 and stops at the first that differs; a single vertex
    // counts as all lying at one point.
    for (std::uint32_t i = 2; i <= model->numvertices && allEqual; ++i)
        allEqual = model->vertices[i] == model->vertices[1];
    if (allEqual) {
        result.problem = "all vertices lie at one point";
        return result;
    }
    result.model = std::move(model);
    return result;
}

std::unique_ptr<rkodModel> rkodLoadObjFile(const std::string& folder, const std::string& name,
                                           Prompter& prompter) {
    const std::string path = joinPath(folder, storedToNative(name));
    std::string bytes;
    // An unreadable file is reported here with its reason, and no model is returned.
    if (const std::error_code why = readFileWholeWithReason(path, bytes, FileKind::Mesh)) {
        prompter.message(
            unreadFileMessage(path, FileKind::Mesh, why, "Can't open data file \"" + path + "\""),
            MessageIcon::Stop);
        return nullptr;
    }
    rkodReadResult result;
    // Catches the allocations that huge counts can ask for between the two passes.
    try {
        result = rkodReadObj(bytes, name);
    } catch (const std::bad_alloc&) {
        // Ours: the counts of a large mesh ask for more than memory holds.
        prompter.message("Not enough memory for the data file \"" + path + "\"", MessageIcon::Stop);
        return nullptr;
    }
    if (!result.model) {
        std::string where = result.line > 0 ? " at line " + formatInt(result.line) : "";
        prompter.message("Bad data file \"" + path + "\": " + result.problem + where,
                         MessageIcon::Stop);
    }
    return std::move(result.model);
}
