#pragma once
// The series statistics as the live store calls them: computed from the current database, or
// blanked. The statistics module implements it.
class SeriesStatistics {
public:
    virtual ~SeriesStatistics() = default;
    virtual void ObliczStatystyki() = 0;
    virtual void WyczyscStatystyki() = 0;
};
