package main

import (
	"context"
	"database/sql"
	"sync"
	"time"

	"github.com/prometheus/client_golang/prometheus"
	"go.uber.org/zap"

	"github.com/waku-org/go-waku/waku/persistence"
	dbutils "github.com/waku-org/go-waku/waku/persistence/utils"
	"github.com/waku-org/go-waku/waku/v2/timesource"
	"github.com/waku-org/go-waku/waku/v2/utils"
)

// storeRetentionInterval is how often a running store deletes the messages its retention policy
// no longer keeps, as often as the node library's own store does.
const storeRetentionInterval = time.Minute

// messageStore is a node's message store with the database under it: the library's store for
// what it holds and answers, with a start and stop of its own. The library's start also ran a
// metrics loop that counted the stored messages every 5 s, a scan of up to the whole table and a
// wake-up of the idle wallet each time, for metrics nobody reads; here only the retention runs.
// The node's stop stops the store and closes its database, so each start opens the store anew.
type messageStore struct {
	*persistence.DBStore
	db          *sql.DB
	maxMessages int
	maxAge      time.Duration

	mutex     sync.Mutex
	cancel    context.CancelFunc
	retention sync.WaitGroup
}

func (setup *storeSetup) open() (*messageStore, error) {
	db, migrations, err := dbutils.ParseURL(setup.databaseURL, dbutils.DBSettings{}, utils.Logger())
	if err != nil {
		return nil, err
	}
	store, err := persistence.NewDBStore(prometheus.NewRegistry(), utils.Logger(),
		persistence.WithDB(db), persistence.WithMigrations(migrations))
	if err != nil {
		db.Close()
		return nil, err
	}
	return &messageStore{DBStore: store, db: db, maxMessages: setup.maxMessages, maxAge: setup.maxAge}, nil
}

// Start removes what the retention policy no longer keeps, then again every retention interval
// until the store stops.
func (ms *messageStore) Start(ctx context.Context, clock timesource.Timesource) error {
	if err := ms.removeExpired(clock); err != nil {
		return err
	}
	ctx, cancel := context.WithCancel(ctx)
	ms.mutex.Lock()
	ms.cancel = cancel
	ms.mutex.Unlock()
	ms.retention.Add(1)
	go func() {
		defer ms.retention.Done()
		ticker := time.NewTicker(storeRetentionInterval)
		defer ticker.Stop()
		for {
			select {
			case <-ctx.Done():
				return
			case <-ticker.C:
				if err := ms.removeExpired(clock); err != nil {
					utils.Logger().Error("removing expired stored messages", zap.Error(err))
				}
			}
		}
	}()
	return nil
}

// Stop ends the retention and closes the database, whether or not a node started the store;
// closing it again is harmless.
func (ms *messageStore) Stop() {
	ms.mutex.Lock()
	cancel := ms.cancel
	ms.cancel = nil
	ms.mutex.Unlock()
	if cancel != nil {
		cancel()
		ms.retention.Wait()
	}
	ms.db.Close()
}

// removeExpired deletes the messages stored longer than the maximum age, then the oldest beyond the
// maximum count; a zero limit keeps everything by that measure.
func (ms *messageStore) removeExpired(clock timesource.Timesource) error {
	if ms.maxAge > 0 {
		if _, err := ms.db.Exec(`DELETE FROM message WHERE storedAt < $1`,
			clock.Now().Add(-ms.maxAge).UnixNano()); err != nil {
			return err
		}
	}
	if ms.maxMessages > 0 {
		// SQLite needs a limit before an offset; -1 is none.
		limit := ""
		if persistence.GetDriverType(ms.db) == persistence.SQLiteDriver {
			limit = "LIMIT -1"
		}
		if _, err := ms.db.Exec(`DELETE FROM message WHERE id IN (SELECT id FROM message ORDER BY storedAt DESC `+
			limit+` OFFSET $1)`, ms.maxMessages); err != nil {
			return err
		}
	}
	return nil
}

func (ms *messageStore) close() {
	ms.Stop()
}
