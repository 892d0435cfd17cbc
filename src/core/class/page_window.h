#pragma once

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

// The rows of a long list read a page at a time as it is scrolled, of which only a few
// pages around where the user is are held: a page far from there is dropped and read
// again when scrolled back to, so the list's memory does not grow with the file. A list
// handed over whole (nothing to read again) keeps every row.
template <class Row>
class PageWindow {
public:
    // Pages of `pageSize` rows (the reads' own size); at most `keptPages` held.
    explicit PageWindow(int pageSize, int keptPages = 8) : m_pageSize(std::max(1, pageSize)), m_keptPages(std::max(2, keptPages)) {}

    // Every row replaced by `rows`, from the first; the list has come `reached` rows far
    // (at least the rows given). `rereadable`: pages may be dropped, their rows read again.
    void assign(std::vector<Row> rows, int reached = 0, bool rereadable = true)
    {
        m_pages.clear();
        m_reading.clear();
        ++m_generation;
        m_rereadable = rereadable;
        m_reached = 0;
        append(std::move(rows));
        m_reached = std::max(m_reached, reached);
    }
    void clear() { assign({}); }

    // The rows the list has come to so far, held or not.
    std::size_t size() const { return std::size_t(m_reached); }
    int count() const { return m_reached; }
    bool empty() const { return m_reached == 0; }
    int pageSize() const { return m_pageSize; }
    int pageOf(int row) const { return row / m_pageSize; }
    int firstOf(int page) const { return page * m_pageSize; }

    // The row when its page is held.
    const Row *find(int row) const
    {
        if (row < 0 || row >= m_reached)
            return nullptr;
        const auto page = m_pages.find(pageOf(row));
        if (page == m_pages.end() || row < page->second.from || std::size_t(row - page->second.from) >= page->second.rows.size())
            return nullptr;
        return &page->second.rows[std::size_t(row - page->second.from)];
    }
    Row *find(int row) { return const_cast<Row *>(std::as_const(*this).find(row)); }
    // A row held (else out_of_range).
    const Row &operator[](std::size_t row) const
    {
        if (const Row *found = find(int(row)))
            return *found;
        throw std::out_of_range("row not held");
    }
    const Row &front() const { return (*this)[0]; }
    const Row &back() const { return (*this)[std::size_t(m_reached - 1)]; }
    bool holds(int row) const { return find(row) != nullptr; }

    // The next rows read after the last one reached; the pages far from them go.
    void append(std::vector<Row> rows)
    {
        if (rows.empty())
            return;
        for (Row &row : rows) {
            auto page = m_pages.find(pageOf(m_reached));
            // The last page was dropped: it goes on from here, its start read again if need be.
            if (page == m_pages.end() || page->second.from + int(page->second.rows.size()) != m_reached)
                page = m_pages.insert_or_assign(pageOf(m_reached), Slice{m_reached, {}}).first;
            page->second.rows.push_back(std::move(row));
            ++m_reached;
        }
        keepNear(m_reached - 1);
    }

    // Page `page` read again; the pages far from it go.
    void put(int page, std::vector<Row> rows)
    {
        if (page < 0 || firstOf(page) >= m_reached)
            return;
        rows.resize(std::min(rows.size(), std::size_t(m_reached - firstOf(page))));
        m_pages.insert_or_assign(page, Slice{firstOf(page), std::move(rows)});
        keepNear(firstOf(page));
    }

    // The page of `row` when it is to be read again (dropped, and not being read), marked
    // as being read; -1 otherwise.
    int pageToRead(int row)
    {
        if (row < 0 || row >= m_reached || holds(row) || !m_reading.insert(pageOf(row)).second)
            return -1;
        return pageOf(row);
    }
    // A page read again came in (or its read failed); answers whether it is still wanted.
    bool readDone(int page, int generation)
    {
        if (generation != m_generation)
            return false;
        m_reading.erase(page);
        return true;
    }
    // Changes whenever every row is replaced: a page read before belongs to the old rows.
    int generation() const { return m_generation; }

    // Drops the pages farthest from `row` until at most the kept number are held.
    void keepNear(int row)
    {
        if (!m_rereadable)
            return;
        const int centre = pageOf(row);
        while (int(m_pages.size()) > m_keptPages) {
            const auto first = m_pages.begin();
            const auto last = std::prev(m_pages.end());
            m_pages.erase(std::abs(first->first - centre) >= std::abs(last->first - centre) ? first : last);
        }
    }

    int heldRows() const
    {
        int held = 0;
        for (const auto &[page, slice] : m_pages)
            held += int(slice.rows.size());
        return held;
    }

    // Each row held, in order, with its place in the list.
    template <class F>
    void forEachHeld(F &&f) const
    {
        for (const auto &[page, slice] : m_pages)
            for (std::size_t i = 0; i < slice.rows.size(); ++i)
                f(slice.from + int(i), slice.rows[i]);
    }
    std::vector<Row> heldCopy() const
    {
        std::vector<Row> all;
        all.reserve(std::size_t(heldRows()));
        forEachHeld([&all](int, const Row &row) { all.push_back(row); });
        return all;
    }

private:
    struct Slice;

public:
    // Walks the rows held, in order.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Row;
        using difference_type = std::ptrdiff_t;
        using pointer = const Row *;
        using reference = const Row &;
        const_iterator() = default;
        const_iterator(typename std::map<int, Slice>::const_iterator page, typename std::map<int, Slice>::const_iterator end)
            : m_page(page), m_end(end)
        {
            skipEmpty();
        }
        reference operator*() const { return m_page->second.rows[m_at]; }
        pointer operator->() const { return &**this; }
        const_iterator &operator++()
        {
            ++m_at;
            skipEmpty();
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator was = *this;
            ++*this;
            return was;
        }
        bool operator==(const const_iterator &o) const { return m_page == o.m_page && (m_page == m_end || m_at == o.m_at); }

    private:
        void skipEmpty()
        {
            while (m_page != m_end && m_at >= m_page->second.rows.size()) {
                ++m_page;
                m_at = 0;
            }
        }
        typename std::map<int, Slice>::const_iterator m_page, m_end;
        std::size_t m_at = 0;
    };
    const_iterator begin() const { return const_iterator(m_pages.begin(), m_pages.end()); }
    const_iterator end() const { return const_iterator(m_pages.end(), m_pages.end()); }

private:
    // A page's rows held, from `from` (its first row, or where the list went on after it
    // was dropped).
    struct Slice {
        int from = 0;
        std::vector<Row> rows;
    };
    int m_pageSize;
    int m_keptPages;
    int m_reached = 0;
    bool m_rereadable = true;
    int m_generation = 0;
    std::set<int> m_reading;
    std::map<int, Slice> m_pages;
};
