// The remote console datagram and the cleaning of server replies.
#include "remote_console/RconDatagram.h"

#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/TextFile.h"

QByteArray MakeRconHeader() { return QByteArray(4, '\xFF'); }

QByteArray RconDatagram(const QByteArray& header, const QString& password, RconForm form,
                        const QString& text) {
    const QString part = form == RconForm::Plain ? QStringLiteral(" ") + text
                                                 : QStringLiteral("\" ") + text + QStringLiteral("\"");
    return header + EncodeCp1252(QStringLiteral("rcon ") + password + part);
}

QString RconReplyText(const QByteArray& datagram) {
    // Code page 1252 differs from Latin-1 only in 0x80-0x9F; most replies hold none of those. The bytes
    // are widened as Latin-1 while looking for them (bit 7 set, bits 6 and 5 clear), and only a reply
    // that holds one goes through the table.
    const char* p = datagram.constData();
    const qsizetype n = datagram.size();
    QString text(n, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    qsizetype i = 0;
    unsigned found = 0;
#ifdef __SSE2__
    const __m128i top3 = _mm_set1_epi8(char(0xE0)), range = _mm_set1_epi8(char(0x80)),
                  zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        found |= unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, top3), range)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, zero));
    }
#endif
    for (; i < n; ++i) {
        const auto b = static_cast<unsigned char>(p[i]);
        found |= (b & 0xE0) == 0x80;
        out[i] = b;
    }
    return found ? DecodeCp1252(datagram) : text;
}

namespace {

// The colour-code passes ("^1" ... "^7", then "^^0") as a chain of streaming filters, one per pass: each
// removes its code scanning left to right, exactly as its pass over the whole text would, and hands the
// rest to the next. Runs without a caret go straight through while no filter holds a caret back.
class ColourCodeFilter {
  public:
    explicit ColourCodeFilter(char16_t* out) : out_(out) {}
    char16_t* End() const { return out_; }
    void SetEnd(char16_t* end) { out_ = end; }
    bool Idle() const { return held_ == 0 && carets_ == 0; }
    void Push(char16_t c, int stage = 0) {
        for (; stage < 7; ++stage) {
            const unsigned bit = 1u << stage;
            if (held_ & bit) {
                held_ &= ~bit;
                if (c == u'1' + stage) return;  // "^d": both gone
                Push(u'^', stage + 1);          // the held caret goes on first
            }
            if (c == u'^') {
                held_ |= bit;
                return;
            }
        }
        PushLast(c);
    }
    void Flush() {
        for (int stage = 0; stage < 7; ++stage) {
            if (held_ & (1u << stage)) {
                held_ &= ~(1u << stage);
                Push(u'^', stage + 1);
            }
        }
        for (; carets_ > 0; --carets_) *out_++ = u'^';
    }

  private:
    // "^^0": up to two carets are held back.
    void PushLast(char16_t c) {
        if (c == u'^') {
            if (carets_ == 2)
                *out_++ = u'^';
            else
                ++carets_;
            return;
        }
        if (carets_ == 2 && c == u'0') {
            carets_ = 0;
            return;
        }
        for (; carets_ > 0; --carets_) *out_++ = u'^';
        if (c == u'\n') *out_++ = u'\r';
        *out_++ = c;
    }

    char16_t* out_;
    unsigned held_ = 0;  // bit k: the filter of "^(k+1)" holds a caret
    int carets_ = 0;
};

#ifdef __SSE2__
// Bit k set for each unit k of the sixteen in a and b that is a caret, a line feed or U+00FF (the
// header's first). The units are narrowed to bytes first, so some units above U+00FF are marked too;
// the walk takes those through the careful path, where they go out unchanged.
inline unsigned StopMask(__m128i a, __m128i b) {
    const __m128i bytes = _mm_packus_epi16(a, b);
    const __m128i hit = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('^')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))),
        _mm_cmpeq_epi8(bytes, _mm_set1_epi8(char(0xFF))));
    return unsigned(_mm_movemask_epi8(hit));
}
#endif

inline bool IsStop(char16_t c) { return c == u'^' || c == u'\n' || c == 0xFF; }

}  // namespace

QString CleanServerReply(const QString& reply) {
    // One walk over the text does the passes in their order: the header is matched left to right in the
    // text as received (pass 1), and what is left streams through the colour-code filters (passes 3 to
    // 10). A line feed is no part of any code, so it becomes CR LF on the way out (pass 2).
    static const char16_t kHeader[] = u"\u00FF\u00FF\u00FF\u00FFprint\n";
    constexpr qsizetype kHeaderSize = 10;
    const char16_t* in = reinterpret_cast<const char16_t*>(reply.utf16());
    const qsizetype n = reply.size();
    // Room for a CR before every unit. The output never runs ahead of twice the units read, so sixteen
    // units stored whole while at least sixteen are left to read stay inside.
    QString out(2 * n, Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    ColourCodeFilter filter(begin);
    char16_t* w = begin;
    qsizetype i = 0;
    while (i < n) {
        if (filter.Idle()) {
            // A run of units that are neither caret, line feed nor U+00FF goes straight through:
            // sixteen are copied at a time and the copy goes on from the first that may be one of those.
#ifdef __SSE2__
            for (; n - i >= 16; i += 16, w += 16) {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 8));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(w), a);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(w + 8), b);
                if (const unsigned mask = StopMask(a, b)) {
                    const int k = __builtin_ctz(mask);
                    i += k;
                    w += k;
                    goto stop;
                }
            }
#endif
            for (; i < n && !IsStop(in[i]); ++i) *w++ = in[i];
            if (i == n) break;
#ifdef __SSE2__
        stop:
#endif
            const char16_t c = in[i];
            if (c == u'\n') {
                *w++ = u'\r';
                *w++ = u'\n';
                ++i;
                continue;
            }
            if (c == u'^' && n - i >= 2) {
                // A lone code with nothing held before it: "^1" to "^7" goes whole (no other pass can
                // take either of its two units); a caret before anything but a caret or a header stays.
                const char16_t next = in[i + 1];
                if (next >= u'1' && next <= u'7') {
                    i += 2;
                    continue;
                }
                if (next != u'^' && next != 0xFF) {
                    *w++ = u'^';
                    ++i;
                    continue;
                }
            }
        }
        const char16_t c = in[i];
        if (c == 0xFF && n - i >= kHeaderSize && std::equal(in + i, in + i + kHeaderSize, kHeader)) {
            i += kHeaderSize;
            continue;
        }
        ++i;
        if (c != u'^' && filter.Idle()) {  // U+00FF outside a header
            *w++ = c;
            continue;
        }
        filter.SetEnd(w);
        filter.Push(c);
        w = filter.End();
    }
    filter.SetEnd(w);
    filter.Flush();
    out.truncate(filter.End() - begin);
    return out;
}

QString NoAnswerText(const QString& host, quint16 port) {
    return QStringLiteral("No answer came from %1, port %2, within %3 seconds.")
        .arg(host)
        .arg(port)
        .arg(kRconAnswerWaitMs / 1000);
}
