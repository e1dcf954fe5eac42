#pragma once
class Connection;

// One unit of work on the connection: begun on construction, rolled back on destruction unless
// committed, so an action that sends several dependent statements lands whole or not at all.
class Transaction {
public:
    explicit Transaction(Connection* connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection* m_connection;
    bool m_done = false;
};
